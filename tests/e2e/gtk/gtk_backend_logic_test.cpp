// The GTK backend's plain logic, without a display: the input region of layered windows and the
// virtual-key table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "gtk/alpha_region.h"
#include "gtk/gtk_keys.h"

namespace {

using platform::gtk::OpaqueRects;
using platform::gtk::PixelRect;

// A picture from rows of characters: '.' alpha 0, '1' alpha 1, '#' alpha 255. Rows are padded
// to a stride wider than the picture, as real surfaces are.
struct Picture {
  int width = 0, height = 0, stride = 0;
  std::vector<std::uint8_t> bytes;
  explicit Picture(const std::vector<const char*>& rows) {
    height = static_cast<int>(rows.size());
    width = height ? static_cast<int>(std::strlen(rows[0])) : 0;
    stride = width * 4 + 12;
    bytes.assign(static_cast<std::size_t>(stride) * height, 0xEE);  // padding is garbage
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        std::uint32_t a = rows[y][x] == '.' ? 0 : rows[y][x] == '1' ? 1 : 255;
        std::uint32_t px = a << 24 | (a ? 0x000102u : 0u);
        std::memcpy(&bytes[y * stride + x * 4], &px, 4);
      }
    }
  }
  std::vector<PixelRect> Rects() const { return OpaqueRects(bytes.data(), width, height, stride); }
};

// Every pixel is covered exactly when its alpha is above 0, and no pixel twice.
void ExpectExactCover(const Picture& p) {
  std::vector<int> cover(static_cast<std::size_t>(p.width) * p.height, 0);
  for (const PixelRect& r : p.Rects()) {
    for (int y = r.y; y < r.y + r.height; ++y) {
      for (int x = r.x; x < r.x + r.width; ++x) {
        ASSERT_TRUE(x >= 0 && x < p.width && y >= 0 && y < p.height);
        ++cover[y * p.width + x];
      }
    }
  }
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      std::uint32_t px;
      std::memcpy(&px, &p.bytes[y * p.stride + x * 4], 4);
      EXPECT_EQ(cover[y * p.width + x], (px >> 24) ? 1 : 0) << "pixel " << x << "," << y;
    }
  }
}

TEST(OpaqueRects, CoversExactlyThePixelsWithAlphaAboveZero) {
  const std::vector<std::vector<const char*>> pictures = {
      {"....", "....", "...."},                    // nothing
      {"####", "####"},                            // everything
      {"1...", "....", "...1"},                    // alpha 1 counts (no 50 % cut-off)
      {".##.", "#..#", "#..#", ".##."},           // a ring: holes stay holes
      {"#.#.#", ".#.#.", "#.#.#"},                 // a checkerboard
      {"..##", "..##", "##..", "##..", "..##"},    // bands that come back
  };
  for (const auto& rows : pictures) {
    SCOPED_TRACE(rows[0]);
    ExpectExactCover(Picture(rows));
  }
}

TEST(OpaqueRects, MergesEqualRowsIntoOneRectangle) {
  // A launcher-like shape: a wide body with a narrower cap on top.
  Picture p({"..####..", "..####..", "########", "########", "########"});
  EXPECT_EQ(p.Rects(), (std::vector<PixelRect>{{2, 0, 4, 2}, {0, 2, 8, 3}}));
}

TEST(OpaqueRects, EmptyOrMissingPictureHasNoRectangles) {
  EXPECT_TRUE(OpaqueRects(nullptr, 10, 10, 40).empty());
  std::uint8_t px[4] = {0, 0, 0, 255};
  EXPECT_TRUE(OpaqueRects(px, 0, 1, 4).empty());
  EXPECT_TRUE(OpaqueRects(px, 1, 0, 4).empty());
}

TEST(VirtualKeys, EveryKeyUsedForGrabbingMapsBackToItsCode) {
  // Letters, digits, F1..F24 and the named keys: the symbol grabbed for a code is read back as
  // that code, so a grabbed hot key reports the key it was registered with.
  std::set<unsigned> seen;
  for (unsigned vk = 1; vk < 0x100; ++vk) {
    unsigned sym = platform::gtk::KeysymForVk(vk);
    if (!sym) continue;
    EXPECT_EQ(platform::gtk::VkForKeysym(sym), vk) << "vk 0x" << std::hex << vk;
    EXPECT_TRUE(seen.insert(sym).second) << "two codes share symbol 0x" << std::hex << sym;
  }
  for (unsigned vk : {unsigned{'A'}, unsigned{'Z'}, unsigned{'0'}, 0x70u, 0x79u, 0x87u, 0x0Du, 0x1Bu}) {
    EXPECT_NE(platform::gtk::KeysymForVk(vk), 0u) << "vk 0x" << std::hex << vk;
  }
}

TEST(VirtualKeys, LettersOfEitherCaseAndKeypadWithoutNumLockMapToThePlatformCodes) {
  EXPECT_EQ(platform::gtk::VkForKeysym(0x061 /* a */), unsigned{'A'});
  EXPECT_EQ(platform::gtk::VkForKeysym(0x041 /* A */), unsigned{'A'});
  EXPECT_EQ(platform::gtk::VkForKeysym(0xff9e /* KP_Insert */), 0x2Du);
  EXPECT_EQ(platform::gtk::VkForKeysym(0xffb0 /* KP_0 */), 0x60u);
  EXPECT_EQ(platform::gtk::VkForKeysym(0x1234), 0u);
  EXPECT_EQ(platform::gtk::KeysymForVk(0xFF), 0u);
}

}  // namespace
