// The pointer, the keyboard state and the screen: cursor shapes, pointer position, keys held,
// primary monitor and its work area.
#include "win32/backend/win32_backend_impl.h"

namespace platform::win32 {
namespace {

bool KnownCursor(int id) {
  switch (id) {
    case 32512:  // arrow
    case 32642:  // size NW-SE
    case 32643:  // size NE-SW
    case 32644:  // size W-E
    case 32645:  // size N-S
    case 32649:  // hand
      return true;
    default:
      return false;
  }
}

}  // namespace

void Win32Backend::SetCursor(int cursorId) {
  cursorId_ = KnownCursor(cursorId) ? cursorId : 32512;
  // Shown now when the pointer is over one of ours; kept for the window's WM_SETCURSOR.
  ::POINT p{};
  ::GetCursorPos(&p);
  if (OwnerOf(::WindowFromPoint(p))) ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(cursorId_)));
}

POINT Win32Backend::CursorPos() {
  ::POINT p{};
  ::GetCursorPos(&p);
  return POINT{p.x, p.y};
}

SIZE Win32Backend::ScreenSize() { return SIZE{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)}; }

RECT Win32Backend::PrimaryMonitor() {
  // The primary monitor's top-left corner is the origin of desktop coordinates.
  return RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

RECT Win32Backend::WorkArea() {
  ::RECT r{};
  if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) return PrimaryMonitor();
  return RECT{r.left, r.top, r.right, r.bottom};
}

bool Win32Backend::KeyDown(int vk) {
  if (vk <= 0 || vk > 0xFE) return false;
  return (::GetAsyncKeyState(vk) & 0x8000) != 0;
}

}  // namespace platform::win32
