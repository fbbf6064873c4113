// Pointer and keyboard input turned into the core's input, the system's moves and size changes
// turned into notifications, and the drags the backend runs itself (a child inside its parent, a
// top-level by an edge).
#include "win32/backend/win32_backend_impl.h"

namespace platform::win32 {
namespace {

constexpr ::WPARAM kMouseFlags = MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL;

bool LeftButtonHeld() { return (::GetKeyState(VK_LBUTTON) & 0x8000) != 0; }

::POINT PointerNow() {
  ::POINT p{};
  ::GetCursorPos(&p);
  return p;
}

// Where the pointer was at the input being handled (the press that asks for a drag): the drag
// holds the window by that point even if the pointer has gone on since.
::POINT PointerAtMessage() {
  const ::DWORD pos = ::GetMessagePos();
  return ::POINT{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
}

}  // namespace

POINT Win32Backend::ParentClientPoint(NativeWindow& child, ::POINT screen) {
  NativeWindow* parent = Find(child.parent);
  if (parent && parent->native) ::ScreenToClient(parent->native, &screen);
  return POINT{screen.x, screen.y};
}

void Win32Backend::OnMouse(NativeWindow& w, ::UINT msg, ::WPARAM wParam, ::LPARAM lParam) {
  // A drag the backend runs takes the pointer until the left button is released: its moves and
  // the release are the drag's, not input for any window.
  if (resizeHwnd_) {
    if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP) MoveResized();
    if (msg == WM_LBUTTONUP || (msg == WM_MOUSEMOVE && !(wParam & MK_LBUTTON))) EndDrags();
    return;
  }
  if (childDrag_.hwnd) {
    if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP) MoveDraggedChild();
    if (msg == WM_LBUTTONUP || (msg == WM_MOUSEMOVE && !(wParam & MK_LBUTTON))) EndDrags();
    return;
  }
  if (msg == WM_MOUSEMOVE && !w.trackingLeave) {
    ::TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = w.native;
    w.trackingLeave = ::TrackMouseEvent(&track) != FALSE;
  }
  // While a button is held the window keeps the pointer, wherever it goes (as a press does on
  // other desktops): a press and its release, and the moves between, reach the same window.
  const ::HWND native = w.native;
  if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDOWN) ::SetCapture(native);
  // The system's client coordinates and button flags are the core's.
  DeliverInput(w.hwnd, msg, wParam & kMouseFlags, static_cast<LPARAM>(lParam));  // may destroy the window
  if ((msg == WM_LBUTTONUP || msg == WM_RBUTTONUP) && !(wParam & (MK_LBUTTON | MK_RBUTTON)) &&
      ::GetCapture() == native && !childDrag_.hwnd && !resizeHwnd_) {
    ::ReleaseCapture();
  }
}

bool Win32Backend::OnKey(NativeWindow& w, ::UINT msg, ::WPARAM wParam, ::LPARAM lParam) {
  return DeliverInput(w.hwnd, msg, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
}

KeyFate Win32Backend::PreTranslate(const ::MSG& m) {
  if (m.message != WM_KEYDOWN && m.message != WM_KEYUP && m.message != WM_SYSKEYDOWN && m.message != WM_SYSKEYUP) {
    return KeyFate::Passed;
  }
  // Keys for our own windows reach the core through their window procedure.
  if (!m.hwnd || FindNative(m.hwnd)) return KeyFate::Passed;
  const HWND owner = OwnerOf(m.hwnd);
  if (!owner) return KeyFate::Passed;
  return DeliverKey(owner, m.message, static_cast<WPARAM>(m.wParam), static_cast<LPARAM>(m.lParam));
}

void Win32Backend::OnWindowPosChanged(NativeWindow& w) {
  if (!w.native || ::IsIconic(w.native)) return;
  ::RECT r{};
  ::GetWindowRect(w.native, &r);
  if (w.parent) {
    if (NativeWindow* parent = Find(w.parent); parent && parent->native) {
      ::MapWindowPoints(nullptr, parent->native, reinterpret_cast<::POINT*>(&r), 2);
    }
  }
  const RECT now{r.left, r.top, r.right, r.bottom};
  if (now == w.rect) return;
  w.rect = now;
  NotifyMoved(w.hwnd, now);  // may run handlers that take the window down
}

void Win32Backend::OnSize(NativeWindow& w, ::WPARAM type) {
  if (w.parent || !w.shown) return;  // a hidden window keeps the state it was hidden with
  const bool minimized = type == SIZE_MINIMIZED;
  const bool maximized = type == SIZE_MAXIMIZED;
  if (minimized == w.minimized && maximized == w.maximized) return;
  w.minimized = minimized;
  w.maximized = maximized;
  NotifyShown(w.hwnd, ShownState{minimized, maximized});
}

void Win32Backend::BeginMoveDrag(HWND hwnd) {
  NativeWindow* w = Find(hwnd);
  if (!w || !w->native) return;
  if (w->parent) {
    BeginChildDrag(*w);
    return;
  }
  BeginTopLevelDrag(*w, kMoveDrag);
}

void Win32Backend::BeginChildDrag(NativeWindow& w) {
  NativeWindow* parent = Find(w.parent);
  if (!parent || !parent->native || !LeftButtonHeld() || !::IsWindowVisible(w.native)) return;
  ::RECT client{};
  ::GetClientRect(parent->native, &client);
  childDrag_ = ChildDrag{w.hwnd, w.rect, ParentClientPoint(w, PointerAtMessage()), SIZE{client.right, client.bottom}};
  ::SetCapture(w.native);
}

void Win32Backend::MoveDraggedChild() {
  NativeWindow* w = Find(childDrag_.hwnd);
  if (!w || !Find(w->parent)) {
    EndDrags();
    return;
  }
  const RECT moved = ChildDragRect(childDrag_, ParentClientPoint(*w, PointerNow()));
  if (moved == w->rect) return;
  const HWND hwnd = w->hwnd;
  MoveWindow(hwnd, moved);
  NotifyMoved(hwnd, moved);  // may run handlers that take the window down
}

void Win32Backend::BeginResizeDrag(HWND hwnd, SizeEdge sizeEdge) {
  NativeWindow* w = Find(hwnd);
  const int edge = static_cast<int>(sizeEdge);
  if (!w || !w->native || edge < 1 || edge > 8) return;
  BeginTopLevelDrag(*w, edge);
}

void Win32Backend::BeginTopLevelDrag(NativeWindow& w, int edge) {
  NativeWindow* top = FindNative(::GetAncestor(w.native, GA_ROOT));
  if (!top || top->maximized || top->minimized || !::IsWindowVisible(top->native) || !LeftButtonHeld()) return;
  EndDrags();
  const ::POINT p = PointerAtMessage();
  resizeDrag_ = ResizeDrag{edge, top->rect, POINT{p.x, p.y}, top->minTrack};
  resizeHwnd_ = top->hwnd;
  ::SetCapture(top->native);
}

void Win32Backend::MoveResized() {
  NativeWindow* w = Find(resizeHwnd_);
  if (!w) {
    EndDrags();
    return;
  }
  const ::POINT p = PointerNow();
  const RECT sized = ResizeDragRect(resizeDrag_, POINT{p.x, p.y});
  if (sized == w->rect) return;
  const HWND hwnd = w->hwnd;
  MoveWindow(hwnd, sized);
  NotifyMoved(hwnd, sized);
}

void Win32Backend::EndDrags() {
  const bool dragging = childDrag_.hwnd || resizeHwnd_;
  childDrag_ = {};
  resizeDrag_ = {};
  resizeHwnd_ = nullptr;
  if (dragging && ::GetCapture() && FindNative(::GetCapture())) ::ReleaseCapture();
}

}  // namespace platform::win32
