// What a native window of ours does with its messages: paint, input, moves and size changes,
// close requests, the cursor, the minimum size and the maximised place.
#include "win32/backend/win32_backend_impl.h"

#include "win32/backend/maximized_place.h"

namespace platform::win32 {

namespace {

// The maximised place on the monitor the window is (mostly) on: that monitor's work area.
void MaximizeToWorkArea(::HWND native, ::MINMAXINFO* info) {
  ::MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (!::GetMonitorInfoW(::MonitorFromWindow(native, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  const auto rect = [](const ::RECT& r) { return RECT{r.left, r.top, r.right, r.bottom}; };
  const MaximizedPlace place = MaximizedPlaceOn(rect(monitor.rcMonitor), rect(monitor.rcWork));
  info->ptMaxPosition = ::POINT{place.position.x, place.position.y};
  info->ptMaxSize = ::POINT{place.size.cx, place.size.cy};
}

}  // namespace

::LRESULT Win32Backend::OnWindowMessage(NativeWindow& w, ::UINT msg, ::WPARAM wParam, ::LPARAM lParam) {
  const ::HWND native = w.native;
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // the picture covers everything
    case WM_PAINT:
      Paint(w);
      return 0;
    case WM_PRINTCLIENT:
      // PrintWindow and the like: the last picture into the given device context.
      if (w.picture) {
        ::BitBlt(reinterpret_cast<::HDC>(wParam), 0, 0, w.picture->width, w.picture->height, w.picture->dc, 0, 0, SRCCOPY);
      }
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      OnMouse(w, msg, wParam, lParam);
      return 0;
    case WM_MOUSELEAVE:
      w.trackingLeave = false;
      DeliverInput(w.hwnd, WM_MOUSELEAVE, 0, 0);
      return 0;
    case WM_CAPTURECHANGED: {
      // A drag ends when the pointer goes to anyone but the window the drag runs in.
      NativeWindow* dragged = Find(childDrag_.hwnd ? childDrag_.hwnd : resizeHwnd_);
      if (dragged && reinterpret_cast<::HWND>(lParam) != dragged->native) EndDrags();
      return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      if (OnKey(w, msg, wParam, lParam)) return 0;
      // Of the system's own handling of keys only Alt+F4 (asks to close) is wanted: a lone Alt
      // or F10 would put the undecorated window into menu mode and take the next keys.
      if ((msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP) && wParam != VK_F4) return 0;
      break;
    case WM_CLOSE:
      NotifyCloseRequest(w.hwnd);  // the window object decides
      return 0;
    case WM_WINDOWPOSCHANGED: {
      const HWND hwnd = w.hwnd;
      OnWindowPosChanged(w);
      if (!Find(hwnd)) return 0;
      break;  // sends WM_SIZE
    }
    case WM_SIZE:
      // A window of someone else's inside ours (the browser control in its host) fills it.
      for (::HWND inner = ::GetWindow(native, GW_CHILD); inner; inner = ::GetWindow(inner, GW_HWNDNEXT)) {
        if (!FindNative(inner)) ::MoveWindow(inner, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      }
      OnSize(w, wParam);
      return 0;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<::MINMAXINFO*>(lParam);
      // Maximised, a window without caption would cover its whole monitor, the task bar too.
      if (!w.parent) MaximizeToWorkArea(native, info);
      // Only the user's drags are held to the minimum; sizes the program sets are its own.
      if (!programMove_) {
        if (w.minTrack.cx > 0) info->ptMinTrackSize.x = w.minTrack.cx;
        if (w.minTrack.cy > 0) info->ptMinTrackSize.y = w.minTrack.cy;
      }
      return 0;
    }
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<::HWND>(wParam) == native) {
        ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(cursorId_)));
        return TRUE;
      }
      break;
    case WM_NCDESTROY:
      // The system took the native window down (with its parent or owner): it is gone for good.
      byNative_.erase(native);
      w.native = nullptr;
      w.picture.reset();
      break;
    default:
      break;
  }
  return ::DefWindowProcW(native, msg, wParam, lParam);
}

}  // namespace platform::win32
