// Images decoded from PNG bytes or from the program's "PNG" resources.
#include "platform/draw.h"
#include "platform/resource.h"
#include "win32/draw/draw_internal.h"
#include "win32/draw/surface_impl.h"

namespace platform {

Image::Image() : impl_(std::make_unique<Impl>()) {}
Image::~Image() = default;

std::unique_ptr<Image> Image::FromPng(std::span<const std::uint8_t> bytes) {
  auto pixels = draw::DecodePng(bytes.data(), bytes.size());
  if (!pixels) return nullptr;
  std::unique_ptr<Image> img(new Image());
  img->impl_->pixels = std::move(*pixels);
  return img;
}

std::unique_ptr<Image> Image::FromResource(int id) {
  // Looks the id up under the "PNG" resource type; a missing resource, like bytes that do not
  // decode, gives null.
  auto bytes = FindResource(id, L"PNG");
  if (!bytes) return nullptr;
  return FromPng(*bytes);
}

int Image::GetWidth() const { return impl_->pixels.width; }
int Image::GetHeight() const { return impl_->pixels.height; }
// Hands out the pixel buffer itself; drawing code casts it back to PixelBuffer to read and
// composite its rows.
void* Image::Native() const { return const_cast<draw::PixelBuffer*>(&impl_->pixels); }

ARGB Image::Pixel(int x, int y) const {
  // Coordinates outside the image give 0; inside, the stored premultiplied word comes back as is,
  // not straight ARGB.
  if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return 0;
  return impl_->pixels.Row(y)[x];
}

}  // namespace platform
