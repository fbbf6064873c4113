#pragma once
// The Windows backend's class, shared by the files that implement its parts (window class and
// native windows, the loop and timers, presenting, input, hot keys, tray, menus, dialogs,
// tooltip, screen). Every core window gets one native window of its own.
#include <atomic>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/child_drag.h"
#include "platform/backend.h"
#include "platform/text.h"
#include "platform/window.h"
#include "win32/backend/resize_drag.h"
#include "win32/win32_sdk.h"

namespace platform::win32 {

// The last picture shown in a window, as a 32-bit top-down DIB section selected into a memory DC.
struct Picture {
  ::HDC dc = nullptr;
  ::HBITMAP bitmap = nullptr;
  ::HGDIOBJ previous = nullptr;
  void* bits = nullptr;
  int width = 0;
  int height = 0;
  ~Picture();
};

struct NativeWindow {
  HWND hwnd = nullptr;     // the core's handle
  HWND parent = nullptr;   // children only
  ::HWND native = nullptr;
  std::unique_ptr<Picture> picture;
  bool layered = false;
  RECT rect{};             // screen rectangle for top-levels, parent-client for children
  bool shown = false;
  bool minimized = false;
  bool maximized = false;
  bool trackingLeave = false;  // TrackMouseEvent asked for WM_MOUSELEAVE
  SIZE minTrack{};
};

struct HotKey {
  HWND hwnd;
  int id;
  int nativeId;
};

struct TrayEntry {
  HWND hwnd = nullptr;
  UINT id = 0;
  UINT nativeId = 0;
  UINT callback = 0;  // 0: no callback message
  ::HICON icon = nullptr;
  std::wstring tip;    // as the system has it (cut to its room)
};

// Private messages of the hidden message window.
constexpr UINT kWakeMessage = WM_APP + 0x51;
constexpr UINT kTrayMessage = WM_APP + 0x52;

class Win32Backend final : public Backend {
 public:
  Win32Backend();
  ~Win32Backend() override;

  static Win32Backend* Instance();
  bool ok() const { return messageWindow_ != nullptr; }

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
  NativeWindow* FindNative(::HWND native);
  // The core window a native window belongs to: itself or its nearest ancestor of ours (a
  // browser control's windows sit inside a child of ours).
  HWND OwnerOf(::HWND native);

  // The window procedures (window_proc.cpp).
  ::LRESULT OnWindowMessage(NativeWindow& w, ::UINT msg, ::WPARAM wParam, ::LPARAM lParam);
  ::LRESULT OnHiddenMessage(::HWND h, ::UINT msg, ::WPARAM wParam, ::LPARAM lParam);
  // Offers a key meant for a native window that is not ours (a browser control) to the core
  // window around it: what the core made of it (other messages and windows: passed by).
  KeyFate PreTranslate(const ::MSG& m);

 private:
  // One message of the loop: false when WM_QUIT came.
  bool PumpOne();
  void ForgetWindow(HWND hwnd);
  void ForgetTimersOf(HWND hwnd);
  void ForgetTrayOf(HWND hwnd);
  void ForgetHotKeysOf(HWND hwnd);
  void RemoveTray(TrayEntry& entry);

  // Input (input.cpp).
  void OnMouse(NativeWindow& w, ::UINT msg, ::WPARAM wParam, ::LPARAM lParam);
  bool OnKey(NativeWindow& w, ::UINT msg, ::WPARAM wParam, ::LPARAM lParam);
  void OnWindowPosChanged(NativeWindow& w);
  void OnSize(NativeWindow& w, ::WPARAM type);
  void BeginChildDrag(NativeWindow& w);
  void MoveDraggedChild();
  // The top-level around `w` follows the pointer (moved, or sized by `edge`) until the left button
  // is released.
  void BeginTopLevelDrag(NativeWindow& w, int edge);
  void MoveResized();
  void EndDrags();
  // Paints the last picture (WM_PAINT of a window that is not layered).
  void Paint(NativeWindow& w);
  void ShowLayered(NativeWindow& w);
  POINT ParentClientPoint(NativeWindow& child, ::POINT screen);

  // The tray icons go again when the shell's task bar is made anew (the shell restarted).
  void AddTrayAgain();

  ::HWND messageWindow_ = nullptr;
  ::UINT taskbarCreated_ = 0;
  std::map<HWND, std::unique_ptr<NativeWindow>> windows_;
  std::map<::HWND, HWND> byNative_;
  std::map<UINT_PTR, std::pair<HWND, UINT_PTR>> timers_;  // native id -> (window, id)
  UINT_PTR nextTimer_ = 1;
  std::vector<HotKey> hotKeys_;
  int nextHotKey_ = 1;
  std::vector<std::unique_ptr<TrayEntry>> tray_;
  UINT nextTray_ = 1;
  ChildDrag childDrag_;     // the child window moved by the pointer, if any
  ResizeDrag resizeDrag_;   // the top-level moved or sized by the pointer, if any
  HWND resizeHwnd_ = nullptr;
  bool programMove_ = false;  // inside a move the program asked for: no minimum size applies
  int cursorId_ = 32512;      // IDC_ARROW
  std::map<HWND, ::HWND> tooltips_;  // tooltip controls by owner
  std::atomic<bool> wakeupPending_{false};
  bool quit_ = false;
  int quitCode_ = 0;
};

}  // namespace platform::win32
