// The plain arithmetic under the Windows drawing: clip regions cut by rectangles, and the
// two-channels-at-a-time blending checked against blending one channel at a time.
#include <gtest/gtest.h>

#include <random>

#include "core/clip_rects.h"
#include "win32/draw/draw_internal.h"

namespace {

using platform::RECT;
using namespace platform::draw;

// A point is inside only on the half-open range, so the right and bottom edges are excluded. For
// example, {0,0,2,1} covers (0,0) and (1,0) and nothing else, and a rectangle with left equal to
// right covers no point.
bool In(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Counts how many pieces of the region hold the point. Requiring exactly 0 or 1 catches
// overlapping pieces, which would count 2, as well as holes.
int Covering(const RectList& region, int x, int y) {
  int n = 0;
  for (const RECT& r : region) n += In(r, x, y);
  return n;
}

TEST(ClipRegion, CutsLeaveExactlyTheRestOnceCovered) {
  std::mt19937 random(7);
  auto rect = [&] {
    // Left and top fall in -5..24 and the extents in 0..19, so empty rectangles occur and every
    // edge stays below 44. The grid from -6 to 45 therefore reaches past all of them.
    const int l = static_cast<int>(random() % 30) - 5, t = static_cast<int>(random() % 30) - 5;
    return RECT{l, t, l + static_cast<int>(random() % 20), t + static_cast<int>(random() % 20)};
  };
  for (int round = 0; round < 300; ++round) {
    const RECT area = rect();
    std::vector<RECT> cuts(random() % 5);
    for (RECT& c : cuts) c = rect();
    const RECT narrow = rect();
    RectList region;
    // An empty area is never pushed, so the region can start empty and every operation must cope
    // with that.
    if (!area.IsEmpty()) region.push_back(area);
    for (const RECT& c : cuts) Subtract(region, c);
    IntersectWith(region, narrow);
    for (int y = -6; y < 46; ++y)
      for (int x = -6; x < 46; ++x) {
        // Brute-force expectation: inside both the area and the narrowing rectangle and outside
        // every cut.
        bool want = In(area, x, y) && In(narrow, x, y);
        for (const RECT& c : cuts) want = want && !In(c, x, y);
        ASSERT_EQ(Covering(region, x, y), want ? 1 : 0) << "round " << round << " at " << x << "," << y;
      }
    // Beyond coverage, the operations must not leave zero-area pieces behind.
    for (const RECT& r : region) ASSERT_FALSE(r.IsEmpty());
  }
}

// Reference for Over, worked channel by channel, with alpha included. With k = 255 - source alpha,
// each channel is s + round(d*k/255), capped at 255. For example, alpha 0x80 gives k=127, and with
// d=200 we get (25400+127)/255 = 100, so s=128 yields 228.
std::uint32_t OverByChannel(std::uint32_t src, std::uint32_t dst) {
  const std::uint32_t k = 255 - (src >> 24);
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    const std::uint32_t scaled = (d * k + 127) / 255;  // rounded d * k / 255
    // The cap only bites for words that are not premultiplied, where a colour channel can exceed
    // alpha.
    out |= std::min<std::uint32_t>(255, s + scaled) << shift;
  }
  return out;
}

std::uint32_t MixByChannel(std::uint32_t p, std::uint32_t q, std::uint32_t f) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t a = (p >> shift) & 0xFF, b = (q >> shift) & 0xFF;
    // Here f weighs q out of 256. With f=0 the result is a, and with f=256 it is exactly b. With
    // f=128, a=10 and b=20, (1280+2560+128)>>8 gives 15.
    out |= ((a * (256 - f) + b * f + 128) >> 8) << shift;
  }
  return out;
}

TEST(PixelBlending, TwoChannelsAtATimeEqualsOneAtATime) {
  std::mt19937 random(11);
  for (int i = 0; i < 200000; ++i) {
    // Premultiplied pixels as drawing makes them, and arbitrary words (saturation must hold).
    const std::uint32_t straight = random(), other = random(), f = random() % 257;
    // Odd rounds feed premultiplied pixels and even rounds feed raw words, so the saturating path
    // is exercised as well.
    const std::uint32_t src = i % 2 ? Premultiply(straight) : straight;
    ASSERT_EQ(Over(src, other), OverByChannel(src, other)) << std::hex << src << " over " << other;
    ASSERT_EQ(Mix(src, other, f), MixByChannel(src, other, f)) << std::hex << src << " / " << other << " " << f;
  }
}

TEST(PixelBlending, PremultipliedColoursSurviveTheTripThroughStraightAlpha) {
  for (std::uint32_t a = 0; a < 256; ++a)
    for (std::uint32_t c = 0; c < 256; ++c) {
      // Red runs up with c while green runs down, and blue is half of c, so every channel takes
      // many values against every alpha.
      const std::uint32_t straight = (a << 24) | (c << 16) | ((255 - c) << 8) | (c / 2);
      const std::uint32_t p = Premultiply(straight);
      // Premultiplying can never push a colour channel above its alpha.
      ASSERT_LE((p >> 16) & 0xFF, a);
      // The straight-alpha round trip may lose precision in its middle, but it must land back on
      // exactly the same premultiplied pixel.
      ASSERT_EQ(Premultiply(Unpremultiply(p)), p) << std::hex << straight;
    }
}

}  // namespace
