// Showing the core's pictures. A layered top-level gets its picture with per-pixel alpha through
// UpdateLayeredWindow (fully transparent pixels let the pointer through); any other window keeps
// its last picture and paints it on WM_PAINT.
#include <cstring>

#include "platform/draw.h"
#include "win32/backend/win32_backend_impl.h"

#include <vector>

#include "core/alpha_area.h"

namespace platform::win32 {
namespace {

// A 32-bit top-down DIB section of the given size, selected into a memory DC.
std::unique_ptr<Picture> NewPicture(int width, int height) {
  auto p = std::make_unique<Picture>();
  ::BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  ::HDC screen = ::GetDC(nullptr);
  p->bitmap = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &p->bits, nullptr, 0);
  p->dc = ::CreateCompatibleDC(screen);
  ::ReleaseDC(nullptr, screen);
  if (!p->bitmap || !p->dc || !p->bits) return nullptr;
  p->previous = ::SelectObject(p->dc, p->bitmap);
  p->width = width;
  p->height = height;
  return p;
}

// The window's region becomes the picture's pixels that are not fully transparent, so that the
// pointer passes through the others wherever the system's hit test goes by the region rather
// than by the alpha of a layered window's pixels. Nothing visible is cut off.
void SetShape(::HWND native, const Picture& picture) {
  const std::vector<RECT> rects = OpaqueArea(static_cast<const std::uint8_t*>(picture.bits), picture.width,
                                             picture.height, picture.width * 4);
  if (rects.size() == 1 && rects[0] == RECT{0, 0, picture.width, picture.height}) {
    ::SetWindowRgn(native, nullptr, FALSE);
    return;
  }
  std::vector<std::uint8_t> buffer(sizeof(::RGNDATAHEADER) + rects.size() * sizeof(::RECT));
  auto* data = reinterpret_cast<::RGNDATA*>(buffer.data());
  data->rdh.dwSize = sizeof(::RGNDATAHEADER);
  data->rdh.iType = RDH_RECTANGLES;
  data->rdh.nCount = static_cast<::DWORD>(rects.size());
  data->rdh.nRgnSize = static_cast<::DWORD>(rects.size() * sizeof(::RECT));
  data->rdh.rcBound = ::RECT{0, 0, picture.width, picture.height};
  auto* out = reinterpret_cast<::RECT*>(data->Buffer);
  for (std::size_t i = 0; i < rects.size(); ++i) out[i] = ::RECT{rects[i].left, rects[i].top, rects[i].right, rects[i].bottom};
  ::HRGN region = ::ExtCreateRegion(nullptr, static_cast<::DWORD>(buffer.size()), data);
  if (!region) return;
  if (!::SetWindowRgn(native, region, FALSE)) ::DeleteObject(region);  // the system owns it once set
}

}  // namespace

void Win32Backend::Present(HWND hwnd, const Surface& picture, bool layered) {
  NativeWindow* w = Find(hwnd);
  if (!w || !w->native) return;
  const int width = picture.Width(), height = picture.Height();
  if (width <= 0 || height <= 0 || !picture.Data()) return;
  bool alphaChanged = false;
  if (!w->picture || w->picture->width != width || w->picture->height != height) {
    w->picture = NewPicture(width, height);
    if (!w->picture) return;
    alphaChanged = true;
  }
  // The surface's rows are what a premultiplied 32-bit DIB holds (B, G, R, A in memory); only
  // the stride may differ. Rows that did not change are neither copied nor repainted.
  auto* dst = static_cast<std::uint8_t*>(w->picture->bits);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  const std::uint8_t* src = picture.Data();
  const int srcStride = picture.Stride();
  int firstChanged = -1, lastChanged = -1;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* to = dst + y * rowBytes;
    const std::uint8_t* from = src + static_cast<std::size_t>(y) * srcStride;
    if (std::memcmp(to, from, rowBytes) == 0) continue;
    if (layered && !alphaChanged) alphaChanged = AlphaDiffers(to, from, width);
    std::memcpy(to, from, rowBytes);
    if (firstChanged < 0) firstChanged = y;
    lastChanged = y;
  }
  ::GdiFlush();

  // Children have no per-pixel alpha of their own here: they are painted like any window.
  const bool asLayered = layered && !w->parent;
  const ::LONG_PTR exStyle = ::GetWindowLongPtrW(w->native, GWL_EXSTYLE);
  if (asLayered) {
    if (!(exStyle & WS_EX_LAYERED)) ::SetWindowLongPtrW(w->native, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    const bool fresh = !w->layered;
    w->layered = true;
    if (fresh || alphaChanged) SetShape(w->native, *w->picture);
    if (fresh || firstChanged >= 0) ShowLayered(*w);
    return;
  }
  if (exStyle & WS_EX_LAYERED) {
    ::SetWindowLongPtrW(w->native, GWL_EXSTYLE, exStyle & ~static_cast<::LONG_PTR>(WS_EX_LAYERED));
    ::SetWindowRgn(w->native, nullptr, FALSE);
    ::RedrawWindow(w->native, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    w->layered = false;
    return;
  }
  w->layered = false;
  if (firstChanged >= 0) {
    const ::RECT band{0, firstChanged, width, lastChanged + 1};
    ::InvalidateRect(w->native, &band, FALSE);
  }
}

void Win32Backend::ShowLayered(NativeWindow& w) {
  if (!w.picture || w.minimized || w.maximized) return;
  ::POINT position{w.rect.left, w.rect.top};
  ::SIZE size{w.picture->width, w.picture->height};
  ::POINT origin{0, 0};
  ::BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  programMove_ = true;
  ::UpdateLayeredWindow(w.native, nullptr, &position, &size, w.picture->dc, &origin, 0, &blend, ULW_ALPHA);
  programMove_ = false;
}

void Win32Backend::Paint(NativeWindow& w) {
  ::PAINTSTRUCT ps;
  ::HDC dc = ::BeginPaint(w.native, &ps);
  if (dc && w.picture) {
    const ::RECT& r = ps.rcPaint;
    ::BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, w.picture->dc, r.left, r.top, SRCCOPY);
  } else if (dc) {
    // Nothing presented yet: black rather than whatever was on the screen.
    ::FillRect(dc, &ps.rcPaint, static_cast<::HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  }
  ::EndPaint(w.native, &ps);
}

}  // namespace platform::win32
