#pragma once
// The headless backend: windows are records in memory whose presented pictures tests can read
// pixel by pixel; tests drive input, time, hot keys, the tray and message boxes, and read what the
// program asked of the desktop (opened addresses, cursors, menus, message boxes, drags).
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/returned_keys.h"

namespace platform::headless {

struct WindowView {
  NativeWindowInfo info;
  bool visible = false;
  bool minimized = false;
  bool maximized = false;
  bool enabled = true;
  bool layered = false;
  int icon = 0;
  int presents = 0;
  SIZE minTrack{};    // the window's last minimum tracking size (0: none)
  SIZE programSize{}; // the size the program last gave the window itself
  std::unique_ptr<Surface> picture;  // last presented picture
};

struct TooltipView {
  std::wstring text;
  bool visible = false;
  POINT at{};  // the pointer when it was last shown
  int shows = 0;
};

struct MessageBoxCall {
  HWND owner;
  std::wstring text;
  std::wstring caption;
  UINT type;
  int answer;
};

struct ShownMenu {
  HWND owner;
  MenuItem menu;
  POINT at;
};

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend(SIZE screen = {1920, 1080}, RECT workArea = {0, 0, 1920, 1040});

  // --- inspection ---
  const WindowView* View(HWND hwnd) const;
  ARGB PixelAt(HWND hwnd, int x, int y) const;  // from the last presented picture
  std::vector<std::wstring> openedUrls;
  std::map<HWND, TooltipView> tooltips;  // by owner window
  std::vector<MessageBoxCall> messageBoxes;
  std::map<UINT, NOTIFYICONDATA> trayIcons;  // by uID, the icons now shown
  std::vector<std::pair<DWORD, NOTIFYICONDATA>> trayCalls;
  std::optional<ShownMenu> lastMenu;
  std::vector<int> cursorHistory;
  // Every show command the desktop received for a top-level or child window, in order.
  std::vector<std::pair<HWND, int>> showCalls;
  // Key messages the desktop handed on to the focused browser view after the window's
  // pre-translation (a key the window kept is not here), in order: (message, virtual key).
  std::vector<std::pair<UINT, UINT>> keysToPage;
  // The key messages among them that the window handed on to its browser (its control's
  // accelerators): on the Windows desktop only these may act as the browser's own shortcuts.
  std::vector<std::pair<UINT, UINT>> keysToAccelerators;
  int cursor = IDC_ARROW;
  int moveDrags = 0;
  HWND lastMoveDrag = nullptr;  // the window of the last move drag asked for
  int resizeDrags = 0;
  SizeEdge lastResizeEdge = SizeEdge::NoEdge;
  HWND foreground = nullptr;
  HWND focus = nullptr;
  std::map<std::pair<UINT, UINT>, std::pair<HWND, int>> hotKeys;  // (modifiers, vk) -> (window, id)
  // Key combinations held by "another program": grabbing them fails.
  std::set<std::pair<UINT, UINT>> takenHotKeys;

  // --- driving ---
  // Answers for the next message boxes, in order; when empty, `defaultAnswer` is used.
  std::deque<int> answers;
  int defaultAnswer = IDCANCEL;
  // What happens while each of the next message boxes is open, in order: the action runs as
  // inside the box's own message loop (the program's other windows and the desktop go on), and
  // the messages posted meanwhile are dispatched before the box answers. A box with no action
  // left answers at once.
  std::deque<std::function<void()>> whileBoxOpen;
  // Runs posted messages and paints until nothing is left.
  void Pump();
  // Advances the virtual clock, firing due timers in time order (pumping after each).
  void AdvanceTime(unsigned ms);
  // Pointer input in client coordinates of the window (also moves the virtual pointer).
  void MouseMove(HWND hwnd, POINT client);
  void LButtonDown(HWND hwnd, POINT client);
  void LButtonUp(HWND hwnd, POINT client);
  void LButtonDblClk(HWND hwnd, POINT client);
  void Click(HWND hwnd, POINT client);  // move, down, up
  void KeyDown(HWND hwnd, UINT vk, bool alt = false);
  void KeyUp(HWND hwnd, UINT vk, bool alt = false);
  void SetKeyDown(int vk, bool down);
  // Presses a global hot key: WM_HOTKEY goes to the window that grabbed it. False if none did.
  bool PressHotKey(UINT modifiers, UINT vk);
  // A mouse message on the tray icon `id` (WM_LBUTTONDBLCLK, WM_RBUTTONDOWN...).
  bool TrayMouse(UINT id, UINT mouseMessage);
  // Chooses a command from the last shown pop-up menu.
  bool ChooseMenuItem(UINT command);
  // The window manager (or user) moves a window: a top-level to the screen point `topLeft`, a
  // child to `topLeft` in its parent's client coordinates.
  void UserMove(HWND hwnd, POINT topLeft);
  // A child window being moved with the mouse (after a move drag was asked for it while the
  // button was down), or null. While it runs, the pointer's moves move it (ChildDragRect) and the
  // button's release ends it; neither reaches a window.
  HWND DraggedChild() const { return dragChild_; }
  // The user drags border `edge` (1 left, 2 right, 3 top, 4 top-left, 5 top-right, 6 bottom,
  // 7 bottom-left, 8 bottom-right) of a top-level to the screen point `to`; the opposite borders
  // stay, and the size stops at the window's minimum tracking size as a window manager does.
  void UserResize(HWND hwnd, SizeEdge edge, POINT to);
  unsigned Now() const { return now_; }
  POINT cursorPos{};

  // --- Backend ---
  void CreateWindow(const NativeWindowInfo& info) override;
  void DestroyWindow(HWND hwnd) override;
  void ShowWindow(HWND hwnd, int cmd) override;
  void MoveWindow(HWND hwnd, const RECT& rect) override;
  void SetTitle(HWND hwnd, const std::wstring& title) override;
  void SetIcon(HWND hwnd, int icon) override;
  void SetForeground(HWND hwnd) override;
  void SetFocus(HWND hwnd) override;
  void SetEnabled(HWND hwnd, bool enabled) override;
  void Present(HWND hwnd, const Surface& picture, bool layered) override;
  void BeginMoveDrag(HWND hwnd) override;
  void BeginResizeDrag(HWND hwnd, SizeEdge edge) override;
  void SetMinTrackSize(HWND hwnd, SIZE minimum) override;
  void SetCursor(int id) override;
  POINT CursorPos() override { return cursorPos; }
  SIZE ScreenSize() override { return SIZE{monitor_.Width(), monitor_.Height()}; }
  RECT PrimaryMonitor() override { return monitor_; }
  RECT WorkArea() override { return workArea_; }
  // A desktop whose primary monitor is `monitor` (e.g. the right one of two) with work area `work`.
  void SetPrimaryMonitor(const RECT& monitor, const RECT& work) {
    monitor_ = monitor;
    workArea_ = work;
  }
  bool KeyDown(int vk) override { return keysDown_.count(vk) > 0; }
  bool GrabHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) override;
  void UngrabHotKey(HWND hwnd, int id) override;
  bool TrayIcon(DWORD message, const NOTIFYICONDATA& data) override;
  void PopupMenu(HWND owner, const MenuItem& menu, POINT screen) override;
  int MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) override;
  bool OpenUrl(const std::wstring& url) override;
  void ShowTooltip(HWND owner, const std::wstring& text, bool visible) override;
  void Wakeup() override {}
  int RunLoop() override;
  void QuitLoop(int code) override { quit_ = true; quitCode_ = code; }
  void RunNestedLoop(const std::function<bool()>& done) override;
  void StartTimer(HWND hwnd, UINT_PTR id, UINT ms) override;
  void StopTimer(HWND hwnd, UINT_PTR id) override;

  // Hook for modal loops in tests: called on every turn of a nested loop (e.g. to answer a dialog).
  std::function<void()> onNestedLoop;

 private:
  struct Timer {
    UINT period;
    unsigned due;
  };
  void Mouse(HWND hwnd, UINT msg, POINT client);
  void MoveDraggedChild();
  HWND dragChild_ = nullptr;
  RECT dragStart_{};   // the child's rectangle when its drag began (parent-client)
  POINT dragGrab_{};   // the pointer then (parent-client)
  void Key(HWND hwnd, UINT msg, UINT vk);
  // One key event with its time stamp, as the GTK desktop's top level receives it; true when the
  // window kept it from the page.
  bool KeyEvent(HWND hwnd, UINT msg, UINT vk, std::uint32_t time, KeyFate* fate = nullptr);
  RECT monitor_;
  RECT workArea_;
  unsigned now_ = 0;
  bool quit_ = false;
  int quitCode_ = 0;
  std::map<HWND, WindowView> windows_;
  std::map<std::pair<HWND, UINT_PTR>, Timer> timers_;
  std::set<int> keysDown_;
  std::set<UINT> keptKeys_;  // keys whose press the window kept from the page
  ReturnedKeys returnedKeys_;
  std::uint32_t keyTime_ = 0;  // the time stamp of the latest key event
};

// Installs a fresh headless backend for the process and returns it.
HeadlessBackend& Install(SIZE screen = {1920, 1080}, RECT workArea = {0, 0, 1920, 1040});

}  // namespace platform::headless
