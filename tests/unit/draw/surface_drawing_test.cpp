// A new surface is transparent whatever is drawn on part of it; an image drawn on it first shows
// exactly the image; later drawing blends over what is there; clips keep drawing inside them.
#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/draw.h"

using namespace platform;

namespace {

// Every case's rectangles and expected pixels assume this surface size.
constexpr int kW = 40, kH = 30;

// An image whose every pixel is `argb` (premultiplied), as the program's PNG resources decode.
std::unique_ptr<Image> SolidImage(int w, int h, ARGB argb) {
  // Builds the pixels in a cairo ARGB32 surface and round-trips them through PNG, so the Image is
  // made by Image::FromPng.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  // cairo needs a flush before its data is written directly, and mark_dirty afterwards.
  cairo_surface_flush(s);
  auto* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      reinterpret_cast<std::uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x] = argb;
  cairo_surface_mark_dirty(s);
  std::vector<std::uint8_t> png;
  cairo_surface_write_to_png_stream(
      s,
      [](void* closure, const unsigned char* bytes, unsigned int n) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
        out->insert(out->end(), bytes, bytes + n);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(s);
  return Image::FromPng(png);
}

// One drawing on a fresh kW x kH surface, with the pixel it should leave at each point.
struct Case {
  std::string name;
  std::function<void(Surface&)> draw;
  // Expected pixel at (x, y).
  std::function<ARGB(int x, int y)> expect;
};

// Half-open: part {5, 7, 15, 17} covers x 5..14 and y 7..16.
bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

constexpr ARGB kOpaqueRed = 0xFFFF0000;
constexpr ARGB kHalfBlue = 0x80000080;    // blue at 50 % alpha, premultiplied
// Over-compositing adds the destination times (255 - 0x80) / 255 to the source: red 255 * 127 /
// 255 = 0x7F, alpha 0x80 + 0x7F = 0xFF, and blue stays 0x80.
constexpr ARGB kRedUnderHalfBlue = 0xFF7F0080;  // half blue over opaque red

std::vector<Case> Cases() {
  auto whole = SolidImage(kW, kH, kHalfBlue);
  auto red = SolidImage(kW, kH, kOpaqueRed);
  auto small = SolidImage(10, 10, kOpaqueRed);
  // shared_ptr lets the capturing lambdas be copied into std::function, which a captured
  // unique_ptr would prevent.
  std::shared_ptr<Image> wholeP(std::move(whole)), redP(std::move(red)), smallP(std::move(small));
  const RECT part{5, 7, 15, 17};
  return {
      {"nothing drawn", [](Surface&) {}, [](int, int) { return ARGB{0}; }},
      {"part covered by an image", [=](Surface& s) { Graphics(s).DrawImage(*smallP, part, 0, 0, 10, 10); },
       [=](int x, int y) { return Inside(part, x, y) ? kOpaqueRed : 0; }},
      {"whole surface, translucent image", [=](Surface& s) { Graphics(s).DrawImage(*wholeP, 0, 0); },
       [](int, int) { return kHalfBlue; }},
      {"second image blends over the first",
       [=](Surface& s) {
         // Both draws go through one Graphics, so the half-blue image composites over the red one
         // already drawn.
         Graphics g(s);
         g.DrawImage(*redP, 0, 0);
         g.DrawImage(*wholeP, 0, 0);
       },
       [](int, int) { return kRedUnderHalfBlue; }},
      {"image blends over a filled rectangle",
       [=](Surface& s) {
         Graphics g(s);
         // Red fills only part, and the translucent image then covers everything, which leaves two
         // expected colours.
         g.FillRect(part, kOpaqueRed);
         g.DrawImage(*wholeP, 0, 0);
       },
       [=](int x, int y) { return Inside(part, x, y) ? kRedUnderHalfBlue : kHalfBlue; }},
      {"clip keeps a whole-surface image inside",
       [=](Surface& s) {
         Graphics g(s);
         // The clip confines an image that covers the whole surface to part.
         g.SetClip(part);
         g.DrawImage(*redP, 0, 0);
       },
       [=](int x, int y) { return Inside(part, x, y) ? kOpaqueRed : 0; }},
      {"scaled image over part", [=](Surface& s) { Graphics(s).DrawImage(*smallP, part.left, part.top, 20, 5); },
       [=](int x, int y) { return Inside(RECT{5, 7, 25, 12}, x, y) ? kOpaqueRed : 0; }},
      {"pixels written directly", [](Surface& s) {
         std::uint8_t* data = s.MutableData();
         // Row 3 starts at 3 * Stride() bytes and index 4 is column 4, so only pixel (4, 3)
         // changes; MarkDirty makes the drawing side see it.
         reinterpret_cast<std::uint32_t*>(data + 3 * s.Stride())[4] = kOpaqueRed;
         s.MarkDirty();
       },
       [](int x, int y) { return x == 4 && y == 3 ? kOpaqueRed : 0; }},
      {"surface copied into part",
       [=](Surface& s) {
         Surface inner(10, 10);
         // Only the left 5 x 10 of inner turns red, so copying inner to part's corner makes x
         // 5..9, y 7..16 red, and its transparent half leaves zeros.
         Graphics(inner).DrawImage(*smallP, RECT{0, 0, 5, 10}, 0, 0, 5, 10);
         Graphics(s).CopySurface(inner, part.left, part.top);
       },
       [=](int x, int y) { return Inside(RECT{5, 7, 10, 17}, x, y) ? kOpaqueRed : 0; }},
  };
}

TEST(SurfaceDrawing, PixelsAfterDrawingOnANewSurface) {
  // Stops at once if the PNG round trip yields no image, rather than failing every case.
  ASSERT_TRUE(SolidImage(1, 1, kOpaqueRed));
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Reuse freed memory on purpose: a new surface must not show what an earlier one held.
    for (int round = 0; round < 2; ++round) {
      {
        // Fills a same-sized surface and frees it just before s is made, so new surfaces that were
        // not cleared could show 0xFF123456.
        Surface dirty(kW, kH);
        Graphics(dirty).FillRect(RECT{0, 0, kW, kH}, 0xFF123456);
        ASSERT_EQ(dirty.Pixel(0, 0), 0xFF123456u);
      }
      Surface s(kW, kH);
      c.draw(s);
      int wrong = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          if (s.Pixel(x, y) != c.expect(x, y) && wrong++ < 3)
            ADD_FAILURE() << "pixel (" << x << "," << y << ") " << std::hex << s.Pixel(x, y) << " expected "
                          << c.expect(x, y);
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(SurfaceDrawing, PngOfANewSurfaceIsTransparent) {
  {
    Surface dirty(kW, kH);
    Graphics(dirty).FillRect(RECT{0, 0, kW, kH}, 0xFF123456);
    (void)dirty.Pixel(0, 0);
  }
  Surface s(kW, kH);
  const std::string path = ::testing::TempDir() + "surface_drawing_new.png";
  // The written PNG must be fully transparent even though an opaque surface was freed just before
  // s was made.
  ASSERT_TRUE(s.WritePng(path));
  cairo_surface_t* read = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
  cairo_surface_flush(read);
  const auto* data = cairo_image_surface_get_data(read);
  int nonZero = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      nonZero += reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(read))[x] != 0;
  cairo_surface_destroy(read);
  // The file is removed before the check, so a failing run leaves nothing behind.
  std::remove(path.c_str());
  EXPECT_EQ(nonZero, 0);
}

// The same pixel check as the first test's loop over the kW x kH area, returning the number of
// mismatches.
int WrongPixels(const Surface& s, const std::function<ARGB(int, int)>& expect) {
  int wrong = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (s.Pixel(x, y) != expect(x, y) && wrong++ < 3)
        ADD_FAILURE() << "pixel (" << x << "," << y << ") " << std::hex << s.Pixel(x, y) << " expected "
                      << expect(x, y);
  return wrong;
}

// A snapshot shares the pixels with its surface: drawing later on either side, in any of the ways
// a surface is drawn on, must leave the other as it was; so must dropping the surface.
TEST(SurfaceDrawing, SnapshotStaysAsTakenWhicheverSideIsDrawnOn) {
  auto small = SolidImage(10, 10, kOpaqueRed);
  ASSERT_TRUE(small);
  // Every later drawing changes pixel (0, 0) in every case, so the EXPECT_NE below proves it took
  // effect.
  const std::vector<std::pair<std::string, std::function<void(Surface&)>>> laterDrawing = {
      {"filled in full", [](Surface& s) { Graphics(s).FillRect(RECT{0, 0, kW, kH}, 0xFF123456); }},
      {"image over a corner", [&](Surface& s) { Graphics(s).DrawImage(*small, 0, 0); }},
      {"surface copied over a corner",
       [](Surface& s) {
         Surface other(5, 5);
         Graphics(other).Clear(0xFF00FF00);
         Graphics(s).CopySurface(other, 0, 0);
       }},
      {"pixel written directly",
       [](Surface& s) {
         reinterpret_cast<std::uint32_t*>(s.MutableData())[0] = 0xFF00FF00;
         s.MarkDirty();
       }},
  };
  for (const Case& c : Cases()) {
    for (const auto& [how, draw] : laterDrawing) {
      SCOPED_TRACE(c.name + ", then " + how);
      Surface s(kW, kH);
      c.draw(s);
      auto snap = s.Snapshot();
      draw(s);
      // Shows that s really changed, which makes the unchanged snapshot meaningful.
      EXPECT_NE(s.Pixel(0, 0), snap->Pixel(0, 0));
      EXPECT_EQ(WrongPixels(*snap, c.expect), 0) << "the snapshot changed";

      Surface t(kW, kH);
      c.draw(t);
      auto snapT = t.Snapshot();
      // Drawing on the snapshot instead must leave t as the case drew it.
      draw(*snapT);
      EXPECT_EQ(WrongPixels(t, c.expect), 0) << "the surface changed";
    }
    SCOPED_TRACE(c.name + ", then dropped");
    std::unique_ptr<Surface> snap;
    {
      Surface s(kW, kH);
      c.draw(s);
      // The snapshot outlives its surface and must still hold the case's pixels.
      snap = s.Snapshot();
    }
    EXPECT_EQ(WrongPixels(*snap, c.expect), 0);
  }
}

TEST(SurfaceDrawing, SnapshotTakenWhileDrawingKeepsWhatWasDrawnSoFar) {
  const RECT part{5, 7, 15, 17};
  Surface s(kW, kH);
  std::unique_ptr<Surface> snap;
  {
    // g is still alive when the snapshot is taken, so the snapshot must hold the first fill and
    // not the later one.
    Graphics g(s);
    g.FillRect(part, kOpaqueRed);
    snap = s.Snapshot();
    g.FillRect(RECT{0, 0, kW, kH}, 0xFF123456);
  }
  EXPECT_EQ(s.Pixel(0, 0), 0xFF123456u);
  EXPECT_EQ(WrongPixels(*snap, [&](int x, int y) { return Inside(part, x, y) ? kOpaqueRed : 0; }), 0);
}

}  // namespace
