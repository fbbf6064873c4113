// The in-memory desktop used by tests.
#include <algorithm>

#include "browser_headless.h"
#include "core/child_drag.h"
#include "platform/headless.h"
#include "platform/window.h"

namespace platform::headless {

// The single monitor spans the whole screen from (0, 0); the work area is kept separately as
// given.
HeadlessBackend::HeadlessBackend(SIZE screen, RECT workArea)
    : monitor_{0, 0, screen.cx, screen.cy}, workArea_(workArea) {}

// The returned reference is to the backend now owned by SetBackend, so it stays valid only while
// that backend stays installed.
HeadlessBackend& Install(SIZE screen, RECT workArea) {
  auto backend = std::make_unique<HeadlessBackend>(screen, workArea);
  HeadlessBackend& ref = *backend;
  SetBackend(std::move(backend));
  InstallBrowserBackend();
  return ref;
}

const WindowView* HeadlessBackend::View(HWND hwnd) const {
  auto it = windows_.find(hwnd);
  return it == windows_.end() ? nullptr : &it->second;
}

ARGB HeadlessBackend::PixelAt(HWND hwnd, int x, int y) const {
  const WindowView* v = View(hwnd);
  if (!v || !v->picture) return 0;
  return v->picture->Pixel(x, y);
}

// The 100000-round cap ends a message that keeps reposting itself instead of hanging the test.
void HeadlessBackend::Pump() {
  for (int guard = 0; guard < 100000 && DispatchPending(); ++guard) {
  }
}

// Fires due timers in order of due time, pumping messages after each, then sets the clock to the
// end time. For example, with now_ at 0, a 10 ms timer due at 10, and AdvanceTime(25): the timer
// fires at 10 and 20, its next due time of 30 is past the end, and now_ ends at 25.
void HeadlessBackend::AdvanceTime(unsigned ms) {
  unsigned end = now_ + ms;
  for (;;) {
    // The earliest due timer not after `end`.
    auto best = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->second.due <= end && (best == timers_.end() || it->second.due < best->second.due)) best = it;
    }
    if (best == timers_.end()) break;
    now_ = best->second.due;
    auto key = best->first;
    // A zero period would leave the timer due at the same moment and loop forever, so each firing
    // moves it on by at least 1 ms.
    best->second.due += std::max(best->second.period, 1u);
    FireTimer(key.first, key.second);
    Pump();
  }
  now_ = end;
  Pump();
}

// The screen cursor position is the window's screen rectangle plus the client point; with no CWnd
// for hwnd, the rectangle stays all zero.
void HeadlessBackend::Mouse(HWND hwnd, UINT msg, POINT client) {
  RECT r{};
  if (CWnd* w = CWnd::FromHandle(hwnd)) w->GetWindowRect(&r);
  cursorPos = {r.left + client.x, r.top + client.y};
  if (dragChild_) {
    // As on the desktop: a child's move drag takes the pointer until the button is released.
    if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP) {
      MoveDraggedChild();
      if (msg == WM_LBUTTONUP) dragChild_ = nullptr;
      Pump();
      return;
    }
    // Any other mouse message ends the child drag and is delivered normally.
    dragChild_ = nullptr;
  }
  // MK_LBUTTON is set only on down and move. LButtonUp erases key 1 before calling here, so the
  // release carries no button flag.
  WPARAM keys = (msg == WM_LBUTTONDOWN || msg == WM_MOUSEMOVE) && keysDown_.count(1) ? MK_LBUTTON : 0;
  DeliverInput(hwnd, msg, keys, MAKELPARAM(client.x, client.y));
  Pump();
}

void HeadlessBackend::MouseMove(HWND hwnd, POINT client) { Mouse(hwnd, WM_MOUSEMOVE, client); }
void HeadlessBackend::LButtonDown(HWND hwnd, POINT client) {
  keysDown_.insert(1);
  Mouse(hwnd, WM_LBUTTONDOWN, client);
}
void HeadlessBackend::LButtonUp(HWND hwnd, POINT client) {
  keysDown_.erase(1);
  Mouse(hwnd, WM_LBUTTONUP, client);
}
void HeadlessBackend::LButtonDblClk(HWND hwnd, POINT client) { Mouse(hwnd, WM_LBUTTONDBLCLK, client); }

void HeadlessBackend::Click(HWND hwnd, POINT client) {
  MouseMove(hwnd, client);
  LButtonDown(hwnd, client);
  LButtonUp(hwnd, client);
}

// Each key event gets a new time stamp. The handed-back press reuses it, which is what lets
// returnedKeys_ tell the two deliveries apart.
void HeadlessBackend::Key(HWND hwnd, UINT msg, UINT vk) {
  const std::uint32_t time = ++keyTime_;
  KeyFate fate = KeyFate::Passed;
  const bool kept = KeyEvent(hwnd, msg, vk, time, &fate);
  if (!kept) {
    keysToPage.emplace_back(msg, vk);
    if (fate == KeyFate::HandedOn) keysToAccelerators.emplace_back(msg, vk);
    // The stand-in page uses no key: as the engine of the GTK desktop, it hands the press back to
    // the window as the same event.
    if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) KeyEvent(hwnd, msg, vk, time);
  }
  Pump();
}

// Returns true when the window keeps the key, and false when it belongs to the page. For example,
// if the window keeps a press of vk, vk is remembered, and its release counts as kept even when
// the window passes that release on.
bool HeadlessBackend::KeyEvent(HWND hwnd, UINT msg, UINT vk, std::uint32_t time, KeyFate* fate) {
  const bool press = msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
  if (returnedKeys_.Returned(press, time, vk)) return false;
  const KeyFate delivered = DeliverKey(hwnd, msg, vk, 0);
  if (fate) *fate = delivered;
  bool kept = delivered == KeyFate::Kept;
  // As on the GTK desktop: a key whose press the window kept stays away from the page for its
  // release too.
  if (press && kept) keptKeys_.insert(vk);
  else if (press) keptKeys_.erase(vk);
  else if (keptKeys_.erase(vk)) kept = true;
  return kept;
}

void HeadlessBackend::KeyDown(HWND hwnd, UINT vk, bool alt) { Key(hwnd, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk); }
void HeadlessBackend::KeyUp(HWND hwnd, UINT vk, bool alt) { Key(hwnd, alt ? WM_SYSKEYUP : WM_KEYUP, vk); }

void HeadlessBackend::SetKeyDown(int vk, bool down) {
  if (down) keysDown_.insert(vk);
  else keysDown_.erase(vk);
}

// Posts WM_HOTKEY to the grabbing window with its id as wParam and the modifiers and key packed
// into lParam; it returns false when the combination is not grabbed.
bool HeadlessBackend::PressHotKey(UINT modifiers, UINT vk) {
  auto it = hotKeys.find({modifiers, vk});
  if (it == hotKeys.end()) return false;
  PostMessage(it->second.first, WM_HOTKEY, static_cast<WPARAM>(it->second.second), MAKELPARAM(modifiers, vk));
  Pump();
  return true;
}

// Only icons registered with NIF_MESSAGE can be clicked; the mouse message travels as lParam, and
// the icon id as wParam.
bool HeadlessBackend::TrayMouse(UINT id, UINT mouseMessage) {
  auto it = trayIcons.find(id);
  if (it == trayIcons.end() || !(it->second.uFlags & NIF_MESSAGE)) return false;
  PostMessage(it->second.hWnd, it->second.uCallbackMessage, id, static_cast<LPARAM>(mouseMessage));
  Pump();
  return true;
}

// Only a leaf item (one with no sub-items) anywhere in the last popup can be chosen. The menu is
// dropped before WM_COMMAND is posted, so a second choice fails.
bool HeadlessBackend::ChooseMenuItem(UINT command) {
  if (!lastMenu) return false;
  std::function<bool(const MenuItem&)> has = [&](const MenuItem& m) {
    if (m.id == command && m.items.empty()) return true;
    for (const MenuItem& c : m.items) if (has(c)) return true;
    return false;
  };
  if (!has(lastMenu->menu)) return false;
  HWND owner = lastMenu->owner;
  lastMenu.reset();
  PostMessage(owner, WM_COMMAND, command, 0);
  Pump();
  return true;
}

// Keeps the window's size and moves its top-left corner to topLeft.
void HeadlessBackend::UserMove(HWND hwnd, POINT topLeft) {
  auto it = windows_.find(hwnd);
  if (it == windows_.end()) return;
  RECT r = it->second.info.rect;
  RECT moved{topLeft.x, topLeft.y, topLeft.x + r.Width(), topLeft.y + r.Height()};
  it->second.info.rect = moved;
  NotifyMoved(hwnd, moved);
  Pump();
}

// Applies only to top-level windows. Edges 1 to 8 are left, right, top, top-left, top-right,
// bottom, bottom-left and bottom-right, and any other number does nothing. Each moved side stops
// at the minimum size: with a minimum width of 300 and a programmed width of 200, the limit is
// 200, so a left edge dragged past right - 200 stays at right - 200.
void HeadlessBackend::UserResize(HWND hwnd, SizeEdge sizeEdge, POINT to) {
  auto it = windows_.find(hwnd);
  const int edge = static_cast<int>(sizeEdge);
  if (it == windows_.end() || it->second.info.parent || edge < 1 || edge > 8) return;
  const WindowView& v = it->second;
  // Like a window manager given the size hints the GTK desktop sets: the minimum never exceeds
  // the size the program gave the window itself.
  const auto limit = [](LONG minimum, LONG programmed) {
    return minimum > 0 && programmed > 0 ? std::min(minimum, programmed) : minimum;
  };
  const LONG minW = std::max<LONG>(limit(v.minTrack.cx, v.programSize.cx), 1);
  const LONG minH = std::max<LONG>(limit(v.minTrack.cy, v.programSize.cy), 1);
  RECT r = v.info.rect;
  const bool left = edge == 1 || edge == 4 || edge == 7;
  const bool right = edge == 2 || edge == 5 || edge == 8;
  const bool top = edge == 3 || edge == 4 || edge == 5;
  const bool bottom = edge == 6 || edge == 7 || edge == 8;
  if (left) r.left = std::min(to.x, r.right - minW);
  if (right) r.right = std::max(to.x, r.left + minW);
  if (top) r.top = std::min(to.y, r.bottom - minH);
  if (bottom) r.bottom = std::max(to.y, r.top + minH);
  it->second.info.rect = r;
  NotifyMoved(hwnd, r);
  Pump();
}

// The size the program gives a window at creation becomes its programmed size for UserResize's
// limit.
void HeadlessBackend::CreateWindow(const NativeWindowInfo& info) {
  WindowView& v = windows_[info.hwnd];
  v.info = info;
  v.programSize = SIZE{info.rect.Width(), info.rect.Height()};
}

void HeadlessBackend::SetMinTrackSize(HWND hwnd, SIZE minimum) {
  auto it = windows_.find(hwnd);
  if (it != windows_.end()) it->second.minTrack = minimum;
}

// Drops timers, hot keys, the child drag, foreground and focus that refer to the window, so none
// of them fires or points at it later.
void HeadlessBackend::DestroyWindow(HWND hwnd) {
  windows_.erase(hwnd);
  if (dragChild_ == hwnd) dragChild_ = nullptr;
  for (auto it = timers_.begin(); it != timers_.end();) {
    it = it->first.first == hwnd ? timers_.erase(it) : std::next(it);
  }
  for (auto it = hotKeys.begin(); it != hotKeys.end();) {
    it = it->second.first == hwnd ? hotKeys.erase(it) : std::next(it);
  }
  if (foreground == hwnd) foreground = nullptr;
  if (focus == hwnd) focus = nullptr;
}

void HeadlessBackend::ShowWindow(HWND hwnd, int cmd) {
  auto it = windows_.find(hwnd);
  if (it == windows_.end()) return;
  WindowView& v = it->second;
  showCalls.emplace_back(hwnd, cmd);
  switch (cmd) {
    case SW_HIDE: v.visible = false; break;
    case SW_MINIMIZE: v.visible = true; v.minimized = true; break;
    case SW_MAXIMIZE: v.visible = true; v.minimized = false; v.maximized = true; break;
    // Restoring a minimized window keeps its maximized state, so it comes back maximized; a second
    // restore then un-maximizes it.
    case SW_RESTORE:
      v.visible = true;
      if (v.minimized) v.minimized = false;
      else v.maximized = false;
      break;
    default: v.visible = true; break;
  }
}

void HeadlessBackend::MoveWindow(HWND hwnd, const RECT& rect) {
  auto it = windows_.find(hwnd);
  if (it == windows_.end()) return;
  it->second.info.rect = rect;
  // Moves made while maximized leave the programmed size alone, so the size the program chose
  // survives maximizing.
  if (!it->second.maximized) it->second.programSize = SIZE{rect.Width(), rect.Height()};
}

void HeadlessBackend::SetTitle(HWND hwnd, const std::wstring& title) {
  auto it = windows_.find(hwnd);
  if (it != windows_.end()) it->second.info.title = title;
}

void HeadlessBackend::SetIcon(HWND hwnd, int icon) {
  auto it = windows_.find(hwnd);
  if (it != windows_.end()) it->second.icon = icon;
}

void HeadlessBackend::SetForeground(HWND hwnd) { foreground = hwnd; }
void HeadlessBackend::SetFocus(HWND hwnd) { focus = hwnd; }

void HeadlessBackend::SetEnabled(HWND hwnd, bool enabled) {
  auto it = windows_.find(hwnd);
  if (it != windows_.end()) it->second.enabled = enabled;
}

void HeadlessBackend::Present(HWND hwnd, const Surface& picture, bool layered) {
  auto it = windows_.find(hwnd);
  if (it == windows_.end()) return;
  WindowView& v = it->second;
  // The picture is kept as it is now, sharing the pixels until either side draws again.
  v.picture = picture.Snapshot();
  v.layered = layered;
  ++v.presents;
}

// Every call is counted, but only a child window with the left button held actually starts a drag;
// the grab point is kept in the parent's client coordinates.
void HeadlessBackend::BeginMoveDrag(HWND hwnd) {
  ++moveDrags;
  lastMoveDrag = hwnd;
  auto it = windows_.find(hwnd);
  if (it == windows_.end() || !it->second.info.parent || !keysDown_.count(1)) return;
  CWnd* parent = CWnd::FromHandle(it->second.info.parent);
  if (!parent) return;
  POINT grab = cursorPos;
  parent->ScreenToClient(&grab);
  dragChild_ = hwnd;
  dragStart_ = it->second.info.rect;
  dragGrab_ = grab;
}

// Ends the drag when the child or its parent no longer exists; otherwise ChildDragRect turns the
// pointer's position in the parent into the child's new rectangle.
void HeadlessBackend::MoveDraggedChild() {
  auto it = windows_.find(dragChild_);
  CWnd* parent = it == windows_.end() ? nullptr : CWnd::FromHandle(it->second.info.parent);
  if (!parent) {
    dragChild_ = nullptr;
    return;
  }
  RECT client{};
  parent->GetClientRect(&client);
  POINT pointer = cursorPos;
  parent->ScreenToClient(&pointer);
  const RECT moved =
      ChildDragRect(ChildDrag{dragChild_, dragStart_, dragGrab_, SIZE{client.Width(), client.Height()}}, pointer);
  it->second.info.rect = moved;
  NotifyMoved(dragChild_, moved);
}

void HeadlessBackend::BeginResizeDrag(HWND, SizeEdge edge) {
  ++resizeDrags;
  lastResizeEdge = edge;
}

void HeadlessBackend::SetCursor(int id) {
  cursor = id;
  cursorHistory.push_back(id);
}

bool HeadlessBackend::GrabHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) {
  std::pair<UINT, UINT> key{modifiers, vk};
  // A combination fails if it is taken elsewhere (takenHotKeys) or already grabbed by any window
  // here.
  if (takenHotKeys.count(key) || hotKeys.count(key)) return false;
  // The desktop knows keys by name; a number that names no key is refused.
  if (vk == 0 || vk > 0xFE) return false;
  hotKeys[key] = {hwnd, id};
  return true;
}

void HeadlessBackend::UngrabHotKey(HWND hwnd, int id) {
  for (auto it = hotKeys.begin(); it != hotKeys.end();) {
    it = (it->second.first == hwnd && it->second.second == id) ? hotKeys.erase(it) : std::next(it);
  }
}

// Every call is recorded, even when it fails: adding an existing id, and modifying or deleting a
// missing one, return false.
bool HeadlessBackend::TrayIcon(DWORD message, const NOTIFYICONDATA& data) {
  trayCalls.emplace_back(message, data);
  switch (message) {
    case NIM_ADD:
      if (trayIcons.count(data.uID)) return false;
      trayIcons[data.uID] = data;
      return true;
    case NIM_MODIFY:
      if (!trayIcons.count(data.uID)) return false;
      trayIcons[data.uID] = data;
      return true;
    case NIM_DELETE:
      return trayIcons.erase(data.uID) > 0;
    default:
      return false;
  }
}

void HeadlessBackend::PopupMenu(HWND owner, const MenuItem& menu, POINT screen) {
  lastMenu = ShownMenu{owner, menu, screen};
}

// Answers come from the queued answers first, then from defaultAnswer, but a plain OK box always
// answers IDOK. A queued whileBoxOpen action runs once per box, with messages pumped, before the
// answer is returned.
int HeadlessBackend::MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) {
  int answer = defaultAnswer;
  if (!answers.empty()) {
    answer = answers.front();
    answers.pop_front();
  }
  if ((type & 0xF) == MB_OK) answer = IDOK;
  messageBoxes.push_back({owner, text, caption, type, answer});
  if (!whileBoxOpen.empty()) {
    std::function<void()> action = std::move(whileBoxOpen.front());
    whileBoxOpen.pop_front();
    if (action) action();
    Pump();
  }
  return answer;
}

bool HeadlessBackend::OpenUrl(const std::wstring& url) {
  openedUrls.push_back(url);
  return true;
}

// When no message is pending, the clock moves 1 ms at a time while timers exist. With neither
// messages nor timers, the loop stops and returns quitCode_ as it stands.
int HeadlessBackend::RunLoop() {
  quit_ = false;
  while (!quit_) {
    if (!DispatchPending()) {
      // Nothing to do and nobody to wake us: time would have to pass.
      if (timers_.empty()) break;
      AdvanceTime(1);
    }
  }
  return quitCode_;
}

// onNestedLoop runs every round before dispatching; without it, the loop also ends as soon as no
// message is pending, and the round cap bounds it either way.
void HeadlessBackend::RunNestedLoop(const std::function<bool()>& done) {
  for (int guard = 0; guard < 100000 && !done(); ++guard) {
    if (onNestedLoop) onNestedLoop();
    if (done()) break;
    if (!DispatchPending() && !onNestedLoop) break;
  }
}

// Starting a timer again for the same window and id replaces it and measures its first due time
// from now_.
void HeadlessBackend::StartTimer(HWND hwnd, UINT_PTR id, UINT ms) {
  timers_[{hwnd, id}] = Timer{ms, now_ + ms};
}

void HeadlessBackend::StopTimer(HWND hwnd, UINT_PTR id) { timers_.erase({hwnd, id}); }

}  // namespace platform::headless
