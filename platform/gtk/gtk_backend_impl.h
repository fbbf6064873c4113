#pragma once
// The GTK3 backend's class, shared by the files that implement its parts (loop and timers,
// windows and input, hot keys, tray and menus, dialogs, screen).
#include <gtk/gtk.h>

#include <atomic>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/child_drag.h"
#include "core/alpha_area.h"
#include "platform/backend.h"
#include "platform/returned_keys.h"

namespace platform::gtk {

// One native window: a GtkWindow for a top-level, a GtkEventBox inside the parent's layer for a
// child. `layer` is the GtkFixed inside it where child widgets go.
struct NativeWindow {
  HWND hwnd = nullptr;
  HWND parent = nullptr;
  GtkWidget* frame = nullptr;  // GtkWindow or GtkEventBox
  GtkWidget* layer = nullptr;
  cairo_surface_t* picture = nullptr;  // the last presented picture (owned)
  bool layered = false;
  bool clipChildren = false;          // WS_CLIPCHILDREN: the picture is not drawn under children
  std::vector<RECT> inputShape;  // what was last set as input shape (layered only)
  RECT rect{};                        // last known rectangle (screen, or parent-client for children)
  bool shown = false;
  bool minimized = false;
  bool maximized = false;
  guint settleSource = 0;  // the redraw after the window was mapped, while pending
  // The X server has mapped the top-level since it was last shown (the window manager has taken
  // it in). An owned window asked to come forward before that is activated at the map.
  bool mappedByServer = false;
  bool activateOnMap = false;
  const char* mapMilestone = nullptr;  // traced at the next map, then cleared
  SIZE minTrack{};     // the window's minimum tracking size (0: none)
  SIZE programSize{};  // the size the program last gave the top-level itself
};

// Where a button press happened, kept for window-manager drags and double-click detection.
struct LastPress {
  HWND hwnd = nullptr;
  guint button = 0;
  double rootX = 0, rootY = 0;
  guint32 time = 0;
  bool wasDouble = false;
};

struct HotKey {
  HWND hwnd;
  int id;
  UINT modifiers;  // MOD_* flags
  UINT vk;
  unsigned keycode;
  unsigned xmods;  // X modifier mask
};

// A notification-area icon (GtkStatusIcon).
struct TrayEntry {
  NOTIFYICONDATA data;
  GtkStatusIcon* icon = nullptr;
  guint32 lastTime = 0;  // the last press handled, so that each press posts once
  GdkEventType lastType = GDK_NOTHING;
};

class GtkBackend final : public Backend {
 public:
  GtkBackend();
  ~GtkBackend() override;

  static GtkBackend* Instance();

  void CreateWindow(const NativeWindowInfo& info) override;
  void DestroyWindow(HWND hwnd) override;
  void ShowWindow(HWND hwnd, int showCommand) override;
  void MoveWindow(HWND hwnd, const RECT& rect) override;
  void SetTitle(HWND hwnd, const std::wstring& title) override;
  void SetIcon(HWND hwnd, int iconResource) override;
  void SetForeground(HWND hwnd) override;
  void SetFocus(HWND hwnd) override;
  void SetEnabled(HWND hwnd, bool enabled) override;
  void Present(HWND hwnd, const Surface& picture, bool layered) override;
  void BeginMoveDrag(HWND hwnd) override;
  void BeginResizeDrag(HWND hwnd, SizeEdge edge) override;
  void SetMinTrackSize(HWND hwnd, SIZE minimum) override;

  void SetCursor(int cursorId) override;
  POINT CursorPos() override;
  SIZE ScreenSize() override;
  RECT PrimaryMonitor() override;
  RECT WorkArea() override;
  bool KeyDown(int vk) override;

  bool GrabHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) override;
  void UngrabHotKey(HWND hwnd, int id) override;

  bool TrayIcon(DWORD message, const NOTIFYICONDATA& data) override;
  void PopupMenu(HWND owner, const MenuItem& menu, POINT screen) override;
  int MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) override;
  bool OpenUrl(const std::wstring& url) override;
  void ShowTooltip(HWND owner, const std::wstring& text, bool visible) override;

  void Wakeup() override;
  int RunLoop() override;
  void QuitLoop(int code) override;
  void RunNestedLoop(const std::function<bool()>& done) override;
  void StartTimer(HWND hwnd, UINT_PTR id, UINT ms) override;
  void StopTimer(HWND hwnd, UINT_PTR id) override;

  NativeWindow* Find(HWND hwnd);
  // The rectangles of the shown child windows of `hwnd`, in its client coordinates.
  std::vector<RECT> ShownChildRects(HWND hwnd) const;

  // Input from GTK signal handlers (gtk_input.cpp).
  void OnButton(NativeWindow& w, GdkEventButton* e);
  void OnMotion(NativeWindow& w, GdkEventMotion* e);
  void OnLeave(NativeWindow& w, GdkEventCrossing* e);
  // True when the window kept the key: GTK must not hand it on to the focused widget.
  bool OnKey(NativeWindow& w, GdkEventKey* e);
  void OnConfigure(NativeWindow& w);
  void OnWindowState(NativeWindow& w, GdkEventWindowState* e);
  void OnFrameDestroyed(HWND hwnd);
  GdkFilterReturn OnRootEvent(void* xevent);

 private:
  HWND FocusedWindowIn(NativeWindow& top);
  // A child window's move drag inside its parent (the window manager moves only top-levels).
  void BeginChildDrag(NativeWindow& w);
  void MoveDraggedChild(double rootX, double rootY);
  void ApplySizeHints(NativeWindow& w);
  POINT ClientPoint(NativeWindow& w, double rootX, double rootY);
  void ForgetTimersOf(HWND hwnd);
  void ForgetTrayOf(HWND hwnd);
  void ReleaseTray();
  void ReleaseHotKeys();

  std::map<HWND, std::unique_ptr<NativeWindow>> windows_;
  std::map<std::pair<HWND, UINT_PTR>, guint> timers_;
  std::vector<HotKey> hotKeys_;
  bool filterInstalled_ = false;
  std::map<std::pair<HWND, UINT>, std::unique_ptr<TrayEntry>> tray_;
  LastPress lastPress_;
  bool button1Down_ = false;  // between a press of the left button and its release
  ChildDrag childDrag_;       // the child window being moved by the pointer, if any
  guint32 lastEventTime_ = 0;  // the last button event handled, to handle each only once
  GdkEventType lastEventType_ = GDK_NOTHING;
  guint lastButton_ = 0;
  HWND lastButtonWindow_ = nullptr;
  std::vector<guint16> keysDown_;  // hardware key codes now held, for the repeat flag
  std::vector<guint16> keptKeys_;  // held keys whose press the window kept from the browser view
  ReturnedKeys returnedKeys_;      // key events the browser view handed back unused
  HWND pointerWindow_ = nullptr;  // the window that last received pointer input
  std::map<int, GdkCursor*> cursors_;
  std::map<HWND, GtkWidget*> tooltips_;  // shown tooltip pop-ups by owner (weak pointers)
  std::atomic<bool> wakeupPending_{false};
  bool quit_ = false;
  int quitCode_ = 0;
  int nested_ = 0;
};

}  // namespace platform::gtk
