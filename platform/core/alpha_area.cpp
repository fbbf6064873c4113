#include "alpha_area.h"

#include <cstring>

namespace platform {
namespace {

std::uint32_t Alpha(const std::uint8_t* row, int x) {
  std::uint32_t p;
  std::memcpy(&p, row + 4 * x, 4);
  return p >> 24;
}

// The runs of pixels with some alpha in one row, as [left, right) pairs.
void RowRuns(const std::uint8_t* row, int width, std::vector<LONG>& runs) {
  runs.clear();
  int x = 0;
  while (x < width) {
    while (x < width && Alpha(row, x) == 0) ++x;
    if (x >= width) break;
    const int left = x;
    while (x < width && Alpha(row, x) != 0) ++x;
    runs.push_back(left);
    runs.push_back(x);
  }
}

}  // namespace

std::vector<RECT> OpaqueArea(const std::uint8_t* pixels, int width, int height, int stride) {
  std::vector<RECT> rects;
  if (!pixels || width <= 0 || height <= 0) return rects;
  std::vector<LONG> band, runs;
  std::size_t bandStart = 0;  // index in `rects` of the current band's first rectangle
  for (int y = 0; y < height; ++y) {
    RowRuns(pixels + static_cast<std::size_t>(y) * stride, width, runs);
    if (y > 0 && runs == band) {
      // The same runs as the row above: the band grows by a row.
      for (std::size_t i = bandStart; i < rects.size(); ++i) rects[i].bottom = y + 1;
      continue;
    }
    band = runs;
    bandStart = rects.size();
    for (std::size_t i = 0; i + 1 < runs.size(); i += 2) rects.push_back(RECT{runs[i], y, runs[i + 1], y + 1});
  }
  return rects;
}

bool AlphaDiffers(const std::uint8_t* a, const std::uint8_t* b, int width) {
  for (int x = 0; x < width; ++x) {
    if (Alpha(a, x) != Alpha(b, x)) return true;
  }
  return false;
}

}  // namespace platform
