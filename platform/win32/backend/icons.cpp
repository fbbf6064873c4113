// Icons from PNG resources. The system reads PNG icon data itself; where it cannot, the picture
// is decoded by our drawing layer and the icon built from a 32-bit bitmap with straight alpha.
#include "platform/draw.h"
#include "platform/resource.h"
#include "win32/backend/icons.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::win32 {
namespace {

::HICON IconFromImage(const Image& image) {
  const int width = image.GetWidth(), height = image.GetHeight();
  if (width <= 0 || height <= 0) return nullptr;
  ::BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = width;
  header.bV5Height = -height;  // top-down rows
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  // With BI_BITFIELDS and these masks, each pixel is one 32-bit word laid out as 0xAARRGGBB, the
  // same layout the loop below writes from the image's ARGB.
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  ::HDC screen = ::GetDC(nullptr);
  ::HBITMAP color = ::CreateDIBSection(screen, reinterpret_cast<::BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits,
                                       nullptr, 0);
  ::ReleaseDC(nullptr, screen);
  if (!color) return nullptr;
  auto* out = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The image's colour is premultiplied; an icon's is not.
      const ARGB p = image.Pixel(x, y);
      const std::uint32_t a = p >> 24;
      std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (a != 0 && a != 255) {
        // Rounded division undoes premultiplication: a = 128 and r = 64 give (16320 + 64) / 128 =
        // 128. A channel above a is clamped to 255, and an a of 0 or 255 leaves the colour
        // untouched.
        r = std::min<std::uint32_t>(255, (r * 255 + a / 2) / a);
        g = std::min<std::uint32_t>(255, (g * 255 + a / 2) / a);
        b = std::min<std::uint32_t>(255, (b * 255 + a / 2) / a);
      }
      // The row offset is computed in size_t so width times height cannot overflow int.
      out[static_cast<std::size_t>(y) * width + x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  ::HBITMAP mask = ::CreateBitmap(width, height, 1, 1, nullptr);
  ::ICONINFO info{};
  // The icon gets the colour bitmap, whose alpha carries the shape, plus a one-bit mask.
  // CreateIconIndirect copies both, so they are deleted once it returns, whether or not an icon
  // was made.
  info.fIcon = TRUE;
  info.hbmColor = color;
  info.hbmMask = mask;
  ::HICON icon = ::CreateIconIndirect(&info);
  ::DeleteObject(color);
  if (mask) ::DeleteObject(mask);
  return icon;
}

}  // namespace

::HICON IconFromResource(int id, int size) {
  static std::mutex mutex;
  // Every result is kept, null included, so a missing or undecodable resource is looked up only
  // once per (id, size). The mutex lets any thread ask.
  static std::map<std::pair<int, int>, ::HICON> made;
  std::lock_guard lock(mutex);
  if (auto it = made.find({id, size}); it != made.end()) return it->second;
  ::HICON icon = nullptr;
  if (auto bytes = FindResource(id, L"PNG"); bytes && !bytes->empty()) {
    std::vector<::BYTE> data(bytes->begin(), bytes->end());  // the call wants writable memory
    icon = ::CreateIconFromResourceEx(data.data(), static_cast<::DWORD>(data.size()), TRUE, 0x00030000, size, size,
                                      LR_DEFAULTCOLOR);
    // Where the system cannot read the PNG bytes, the drawing layer decodes them and IconFromImage
    // builds the icon at the image's own size rather than at size.
    if (!icon) {
      if (auto image = Image::FromPng(*bytes)) icon = IconFromImage(*image);
    }
  }
  made[{id, size}] = icon;
  return icon;
}

}  // namespace platform::win32
