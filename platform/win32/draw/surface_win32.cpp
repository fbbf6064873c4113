// Surfaces: premultiplied ARGB pixels in memory, shared with snapshots until either side is
// written to.
#include <cstring>

#include "platform/draw.h"
#include "win32/draw/draw_internal.h"
#include "win32/draw/surface_impl.h"

namespace platform {

// When another Surface (a snapshot) holds the same buffer, the words are copied into a fresh
// buffer of the same size and this surface takes it; the snapshot keeps the old one unchanged.
void Surface::Impl::Unshare() {
  if (pixels.use_count() <= 1) return;
  auto own = std::make_shared<draw::PixelBuffer>(pixels->width, pixels->height);
  own->words = pixels->words;
  pixels = std::move(own);
}

// Leaves pixels unset; Snapshot fills them in right after construction.
Surface::Surface() : impl_(std::make_unique<Impl>()) {}

Surface::Surface(int width, int height) : impl_(std::make_unique<Impl>()) {
  // Sizes below 1 become 1: (0, -5) gives a 1×1 buffer.
  impl_->pixels = std::make_shared<draw::PixelBuffer>(std::max(width, 1), std::max(height, 1));
}

Surface::~Surface() = default;

void Surface::SetPaintArea(const std::vector<RECT>& area, std::vector<RECT> excluded) {
  draw::RectList region;
  // Every area rectangle is united first and the excluded ones subtracted after, so a rectangle in
  // both lists ends up outside the region.
  for (const RECT& r : area) draw::Unite(region, r);
  for (const RECT& r : excluded) draw::Subtract(region, r);
  impl_->paintArea = std::move(region);
}

void Surface::ClearPaintArea() { impl_->paintArea.reset(); }

int Surface::Width() const { return impl_->pixels->width; }
int Surface::Height() const { return impl_->pixels->height; }
int Surface::Stride() const { return impl_->pixels->Stride(); }
void* Surface::Native() const { return impl_->pixels.get(); }

// Reads without unsharing: the bytes may be the ones a snapshot also holds.
const std::uint8_t* Surface::Data() const {
  return reinterpret_cast<const std::uint8_t*>(impl_->pixels->words.data());
}

std::uint8_t* Surface::MutableData() {
  // Unshares first, so writes through the returned pointer never reach a snapshot; a pointer taken
  // earlier from Data may still point at the old, shared buffer.
  impl_->Unshare();
  return reinterpret_cast<std::uint8_t*>(impl_->pixels->words.data());
}

void Surface::MarkDirty() {}

std::unique_ptr<Surface> Surface::Snapshot() const {
  std::unique_ptr<Surface> copy(new Surface());
  // With no drawer active the snapshot shares the buffer, and the first MutableData on either side
  // makes the copy.
  if (impl_->pixels->drawers > 0) {
    // Drawing goes on in these pixels: the snapshot gets its own copy now.
    copy->impl_->pixels = std::make_shared<draw::PixelBuffer>(Width(), Height());
    copy->impl_->pixels->words = impl_->pixels->words;
  } else {
    copy->impl_->pixels = impl_->pixels;
  }
  return copy;
}

ARGB Surface::Pixel(int x, int y) const {
  // Coordinates outside the surface read as 0.
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
  return impl_->pixels->Row(y)[x];
}

bool Surface::WritePng(const std::string& path) const {
  return draw::EncodePngFile(*impl_->pixels, draw::PathFromUtf8(path));
}

}  // namespace platform
