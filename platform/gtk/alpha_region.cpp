/*
 * Finds the non-transparent pixels of an ARGB32 picture row by row as runs of adjacent pixels with
 * non-zero alpha. Consecutive rows whose runs are identical form one band. Each run of a band
 * becomes one rectangle spanning the band's height, emitted when a differing row or the bottom
 * edge closes the band.
 */
#include "gtk/alpha_region.h"

#include <cstring>

namespace platform::gtk {
namespace {

struct Run {
  int x0, x1;  // [x0, x1)
  bool operator==(const Run&) const = default;
};

// Each pixel is read as one native 32-bit word, so its alpha is the top byte. Example: alphas
// 0,5,5,0 give the single run [1,3).
void RowRuns(const std::uint8_t* row, int width, std::vector<Run>& runs) {
  runs.clear();
  int start = -1;
  for (int x = 0; x < width; ++x) {
    std::uint32_t px;
    std::memcpy(&px, row + 4 * x, 4);
    bool inside = (px >> 24) != 0;
    if (inside && start < 0) start = x;
    if (!inside && start >= 0) {
      runs.push_back({start, x});
      start = -1;
    }
  }
  if (start >= 0) runs.push_back({start, width});
}

}  // namespace

std::vector<PixelRect> OpaqueRects(const std::uint8_t* data, int width, int height, int stride) {
  std::vector<PixelRect> out;
  if (!data || width <= 0 || height <= 0) return out;
  std::vector<Run> open, current;  // runs of the band being extended, and of this row
  int bandTop = 0;
  auto close = [&](int bottom) {
    for (const Run& r : open) out.push_back({r.x0, bandTop, r.x1 - r.x0, bottom - bandTop});
  };
  for (int y = 0; y < height; ++y) {
    RowRuns(data + static_cast<std::size_t>(y) * stride, width, current);
    // A row equal to the open band extends it. Example: rows 0–2 each with run [2,5), then a
    // different row 3, give {x 2, y 0, width 3, height 3}.
    if (y > 0 && current == open) continue;
    close(y);
    open.swap(current);
    bandTop = y;
  }
  // The last band is closed at the picture's bottom.
  close(height);
  return out;
}

}  // namespace platform::gtk
