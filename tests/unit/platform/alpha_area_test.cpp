// What a layered window's picture says through its alpha: the area that takes the pointer, and
// whether a row's alpha changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/alpha_area.h"

using platform::AlphaDiffers;
using platform::OpaqueArea;
using platform::LONG;
using platform::RECT;

namespace {

// A picture from rows of characters: '.' alpha 0 (with colour), '1' alpha 1, '#' alpha 255. Rows
// are padded to a stride wider than the picture with garbage, as real surfaces are.
struct Picture {
  int width = 0, height = 0, stride = 0;
  std::vector<std::uint8_t> bytes;
  explicit Picture(const std::vector<std::string>& rows) {
    height = static_cast<int>(rows.size());
    width = height ? static_cast<int>(rows[0].size()) : 0;
    stride = width * 4 + 12;
    bytes.assign(static_cast<std::size_t>(stride) * height, 0xEE);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const char c = rows[y][x];
        const std::uint32_t px = c == '#' ? 0xFF112233u : c == '1' ? 0x01000000u : 0x00FFFFFFu;
        std::memcpy(&bytes[static_cast<std::size_t>(y) * stride + x * 4], &px, 4);
      }
    }
  }
  std::vector<RECT> Area() const { return OpaqueArea(bytes.data(), width, height, stride); }
  std::uint32_t Alpha(int x, int y) const {
    std::uint32_t px;
    std::memcpy(&px, &bytes[static_cast<std::size_t>(y) * stride + x * 4], 4);
    return px >> 24;
  }
};

}  // namespace

TEST(OpaqueArea, BandsOfRectanglesOverThePixelsWithSomeAlpha) {
  struct Case {
    std::vector<std::string> rows;
    std::vector<RECT> expected;
  } cases[] = {
      {{"####", "####"}, {{0, 0, 4, 2}}},
      {{"....", "...."}, {}},
      // A hole in the middle: bands above, beside and below it.
      {{"####", "#..#", "#..#", "####"}, {{0, 0, 4, 1}, {0, 1, 1, 3}, {3, 1, 4, 3}, {0, 3, 4, 4}}},
      // Colour without alpha is transparent; the faintest alpha is not (no 50 % cut-off).
      {{".1.."}, {{1, 0, 2, 1}}},
      // Rows that differ start new bands even when they only shift.
      {{"##..", ".##."}, {{0, 0, 2, 1}, {1, 1, 3, 2}}},
      // An empty row between equal rows splits the band.
      {{"#...", "....", "#..."}, {{0, 0, 1, 1}, {0, 2, 1, 3}}},
      // A launcher-like shape: a narrower cap on a wide body, equal rows merged.
      {{"..####..", "..####..", "########", "########", "########"}, {{2, 0, 6, 2}, {0, 2, 8, 5}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Picture(c.rows).Area(), c.expected) << c.rows[0];
  }
}

TEST(OpaqueArea, CoversEveryPixelWithAlphaExactlyOnceAndNoOther) {
  const std::vector<std::vector<std::string>> pictures = {
      {".##.", "#..#", "#..#", ".##."},         // a ring: holes stay holes
      {"#.#.#", ".#.#.", "#.#.#"},              // a checkerboard
      {"..##", "..##", "##..", "##..", "..##"},  // bands that come back
      {"1...", "....", "...1"},
  };
  for (const auto& rows : pictures) {
    SCOPED_TRACE(rows[0]);
    const Picture p(rows);
    std::vector<int> cover(static_cast<std::size_t>(p.width) * p.height, 0);
    for (const RECT& r : p.Area()) {
      for (LONG y = r.top; y < r.bottom; ++y) {
        for (LONG x = r.left; x < r.right; ++x) {
          ASSERT_TRUE(x >= 0 && x < p.width && y >= 0 && y < p.height);
          ++cover[y * p.width + x];
        }
      }
    }
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) EXPECT_EQ(cover[y * p.width + x], p.Alpha(x, y) ? 1 : 0) << x << "," << y;
    }
  }
}

TEST(OpaqueArea, EmptyOrMissingPictureHasNoArea) {
  const std::uint8_t px[4] = {0, 0, 0, 255};
  EXPECT_TRUE(OpaqueArea(nullptr, 10, 10, 40).empty());
  EXPECT_TRUE(OpaqueArea(px, 0, 1, 4).empty());
  EXPECT_TRUE(OpaqueArea(px, 1, 0, 4).empty());
}

TEST(AlphaDiffers, OnlyTheAlphaByteCounts) {
  const Picture a({"#1.#"}), sameAlpha({"#1.#"}), otherAlpha({"#1##"});
  std::vector<std::uint8_t> recoloured = a.bytes;
  recoloured[0] ^= 0xFF;  // the first pixel's blue, not its alpha
  EXPECT_FALSE(AlphaDiffers(a.bytes.data(), sameAlpha.bytes.data(), a.width));
  EXPECT_FALSE(AlphaDiffers(a.bytes.data(), recoloured.data(), a.width));
  EXPECT_TRUE(AlphaDiffers(a.bytes.data(), otherAlpha.bytes.data(), a.width));
  // Only the pixels asked about are compared.
  EXPECT_FALSE(AlphaDiffers(a.bytes.data(), otherAlpha.bytes.data(), 2));
}
