// The not fully transparent part of a picture, as banded rectangles.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "win32/backend/opaque_area.h"

using platform::RECT;
using platform::win32::OpaqueArea;

namespace {

// A picture drawn as text: '.' fully transparent, '#' opaque, '+' nearly transparent (alpha 1).
std::vector<std::uint32_t> Picture(const std::vector<std::string>& rows) {
  std::vector<std::uint32_t> px;
  for (const std::string& r : rows) {
    for (char c : r) px.push_back(c == '#' ? 0xFF112233u : c == '+' ? 0x01000000u : 0x00FFFFFFu);
  }
  return px;
}

std::vector<RECT> Area(const std::vector<std::string>& rows) {
  const auto px = Picture(rows);
  const int width = static_cast<int>(rows[0].size());
  return OpaqueArea(reinterpret_cast<const std::uint8_t*>(px.data()), width, static_cast<int>(rows.size()), width * 4);
}

}  // namespace

TEST(OpaqueArea, CoversExactlyThePixelsWithSomeAlpha) {
  struct Case {
    std::vector<std::string> rows;
    std::vector<RECT> expected;
  } cases[] = {
      {{"####", "####"}, {{0, 0, 4, 2}}},
      {{"....", "...."}, {}},
      // A hole in the middle: bands above, beside and below it.
      {{"####", "#..#", "#..#", "####"}, {{0, 0, 4, 1}, {0, 1, 1, 3}, {3, 1, 4, 3}, {0, 3, 4, 4}}},
      // Colour without alpha is transparent; the faintest alpha is not.
      {{".+.."}, {{1, 0, 2, 1}}},
      // Rows that differ start new bands even when they only shift.
      {{"##..", ".##."}, {{0, 0, 2, 1}, {1, 1, 3, 2}}},
      // An empty row between equal rows splits the band.
      {{"#...", "....", "#..."}, {{0, 0, 1, 1}, {0, 2, 1, 3}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Area(c.rows), c.expected) << c.rows[0];
  }
}
