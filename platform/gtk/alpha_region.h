#pragma once
// The part of a premultiplied ARGB32 picture that is not fully transparent, as rectangles.
// Plain logic (no GTK) so that it can be tested directly.
#include <cstdint>
#include <vector>

namespace platform::gtk {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// Rectangles covering exactly the pixels whose alpha is above 0. Rows with identical runs are
// merged into taller rectangles; the result is ordered by top edge, then left edge, and no two
// rectangles overlap.
std::vector<PixelRect> OpaqueRects(const std::uint8_t* data, int width, int height, int stride);

}  // namespace platform::gtk
