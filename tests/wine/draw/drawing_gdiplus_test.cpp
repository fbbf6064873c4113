// Drawing on Windows: PNG images from the program's resources, source rectangles and scaling,
// text in the Chinese families, PNG files written and read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/resource.h"

namespace {

using platform::ARGB;

constexpr int kFixtureId = 900;  // fixtures/two_frames.png, see CMakeLists.txt

// The fixture's pixels as stored (straight alpha): frame 0 (rows 0-1) opaque red; frame 1
// (rows 2-3) green at alpha 0x80 in columns 0-3, blue at alpha 0x40 in columns 4-7.
ARGB FixtureStraight(int x, int y) {
  // The fixture is 8x4; rows 0-1 form frame 0 and rows 2-3 form frame 1.
  if (y < 2) return 0xFFFF0000;
  return x < 4 ? 0x8000FF00 : 0x400000FF;
}

// Each colour channel becomes c*a/255 rounded to nearest: for 0x8000FF00, (255*128+127)/255 = 128,
// giving 0x80008000; 0x400000FF gives 0x40000040.
ARGB Premultiplied(ARGB straight) {
  const unsigned a = straight >> 24;
  auto mul = [a](unsigned c) { return (c * a + 127) / 255; };
  return (a << 24) | (mul((straight >> 16) & 0xFF) << 16) | (mul((straight >> 8) & 0xFF) << 8) | mul(straight & 0xFF);
}

int Channel(ARGB v, int shift) { return static_cast<int>((v >> shift) & 0xFF); }

// All four channels, alpha included, must each lie within the tolerance.
bool Near(ARGB got, ARGB want, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(Channel(got, shift) - Channel(want, shift)) > tolerance) return false;
  return true;
}

std::unique_ptr<platform::Image> Fixture() { return platform::Image::FromResource(kFixtureId); }

// A valid PNG of `width` x 1 transparent pixels (RGBA, stored without compression).
std::vector<std::uint8_t> WidePng(std::uint32_t width) {
  // CRC-32 as PNG uses it, with the reflected polynomial; 0u - (c & 1) is all ones when the low
  // bit is set, so the polynomial is applied only then.
  auto crc = [](const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFF;
    for (std::size_t i = 0; i < n; ++i) {
      c ^= p[i];
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
  };
  // PNG stores lengths, sizes and checksums big-endian.
  auto be32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Writes the length, then the type, then the data, then a CRC over the type and data only;
  // `start` is taken after the length so that the length is left out.
  auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
    be32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    be32(png, crc(png.data() + start, png.size() - start));
  };
  std::vector<std::uint8_t> header;
  be32(header, width);
  be32(header, 1);
  // Bit depth 8 and colour type 6 (RGBA); compression, filter and interlace methods are all 0.
  header.insert(header.end(), {8, 6, 0, 0, 0});
  chunk("IHDR", header);
  const std::vector<std::uint8_t> raw(1 + static_cast<std::size_t>(width) * 4, 0);  // filter byte, pixels
  // A zlib header for deflate without compression; the checksum that ends the stream is Adler-32
  // over the raw bytes, mod 65521.
  std::vector<std::uint8_t> z = {0x78, 0x01};
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  // Stored deflate blocks carry at most 65535 bytes: width 40000 gives 160001 raw bytes, that is
  // blocks of 65535, 65535 and 28931, and only the last block is marked final.
  for (std::size_t at = 0; at < raw.size(); at += 65535) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    z.push_back(at + n == raw.size() ? 1 : 0);
    // Each block's header holds LEN and its ones' complement, both little-endian, unlike the chunk
    // fields.
    z.insert(z.end(), {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                       static_cast<std::uint8_t>(~n), static_cast<std::uint8_t>(~n >> 8)});
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  // The Adler-32 value, b in the high half and a in the low half, written big-endian after the
  // last block.
  be32(z, (b << 16) | a);
  chunk("IDAT", z);
  chunk("IEND", {});
  return png;
}

// Decoded pixels must equal the fixture premultiplied; reads outside the image answer 0.
TEST(DrawingResources, PngResourceDecodesToPremultipliedPixels) {
  auto image = Fixture();
  ASSERT_TRUE(image);
  ASSERT_EQ(image->GetWidth(), 8);
  ASSERT_EQ(image->GetHeight(), 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(image->Pixel(x, y), Premultiplied(FixtureStraight(x, y))) << x << "," << y;
  EXPECT_EQ(image->Pixel(8, 0), 0u);
  EXPECT_EQ(image->Pixel(-1, 0), 0u);
}

TEST(DrawingResources, MissingOrBrokenResourcesGiveNothing) {
  const auto bytes = platform::FindResource(kFixtureId, L"PNG");
  ASSERT_TRUE(bytes);
  const std::vector<std::uint8_t> png(bytes->begin(), bytes->end());
  struct Lookup {
    const char* what;
    int id;
    std::wstring type;
  };
  // An id or a type that does not match must find nothing; 0x10000+900 lies beyond the 16-bit
  // range of resource ids, and "#10" is a number written as a type name.
  for (const Lookup& c : std::vector<Lookup>{{"unknown id", kFixtureId + 1, L"PNG"},
                                            {"unknown type", kFixtureId, L"GIF"},
                                            {"empty type", kFixtureId, L""},
                                            {"type written as a number", kFixtureId, L"#10"},
                                            {"id out of range", 0x10000 + kFixtureId, L"PNG"},
                                            {"negative id", -1, L"PNG"}}) {
    EXPECT_FALSE(platform::FindResource(c.id, c.type)) << c.what;
  }
  EXPECT_FALSE(platform::Image::FromResource(kFixtureId + 1));
  struct Bytes {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  for (const Bytes& c : std::vector<Bytes>{{"nothing", {}},
                                          {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
                                          {"signature only", {png.begin(), png.begin() + 8}},
                                          {"cut short", {png.begin(), png.begin() + png.size() / 2}},
                                          {"wider than a picture can be", WidePng(40000)}}) {
    // The 40000-wide PNG is well formed yet refused, while the same kind at width 3000 decodes, so
    // the width limit lies between the two.
    EXPECT_FALSE(platform::Image::FromPng(c.bytes)) << c.what;
  }
  // The same kind of picture at a width that is allowed decodes.
  auto wide = platform::Image::FromPng(WidePng(3000));
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->GetWidth(), 3000);
  EXPECT_EQ(wide->Pixel(2999, 0), 0u);
}

constexpr int kW = 24, kH = 12;

TEST(DrawingImages, SourceRectangleOneToOneTakesOnlyThatFrame) {
  auto image = Fixture();
  ASSERT_TRUE(image);
  platform::Surface s(kW, kH);
  // The destination is 8x2, the same size as the source rectangle, so no scaling takes place.
  const platform::RECT dest{3, 2, 11, 4};
  platform::Graphics(s).DrawImage(*image, dest, 0, 2, 8, 2);  // frame 1 only
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool inside = x >= dest.left && x < dest.right && y >= dest.top && y < dest.bottom;
      // The surface starts transparent, so a one-to-one draw leaves exactly the source pixels
      // inside and 0 everywhere else.
      const ARGB want = inside ? image->Pixel(x - dest.left, y - dest.top + 2) : 0;
      ASSERT_EQ(s.Pixel(x, y), want) << x << "," << y;
    }
}

TEST(DrawingImages, ScaledSourceRectangleFillsTheDestinationOnly) {
  auto image = Fixture();
  ASSERT_TRUE(image);
  const ARGB green = image->Pixel(0, 2), blue = image->Pixel(7, 2);
  struct Case {
    const char* what;
    platform::RECT dest;
  };
  for (const Case& c : {Case{"doubled", {2, 3, 18, 7}}, Case{"stretched wide and flat", {0, 5, 24, 6}},
                        Case{"shrunk", {10, 1, 14, 2}}}) {
    SCOPED_TRACE(c.what);
    platform::Surface s(kW, kH);
    platform::Graphics(s).DrawImage(*image, c.dest, 0, 2, 8, 2);  // frame 1 scaled
    // w/8 is the number of destination pixels per source pixel, because the source is 8 wide; one
    // more gives the margin around the middle: doubled, w=16 and seam=3, so green is checked for
    // u<5 and blue for u>=11.
    const int w = c.dest.Width();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const ARGB got = s.Pixel(x, y);
        const bool inside = x >= c.dest.left && x < c.dest.right && y >= c.dest.top && y < c.dest.bottom;
        if (!inside) {
          ASSERT_EQ(got, 0u) << "outside the destination at " << x << "," << y;
          continue;
        }
        // Nothing of frame 0 (red) leaks in; the frame's edges stay as opaque as the frame.
        ASSERT_LE(Channel(got, 16), 2) << "red from the other frame at " << x << "," << y;
        // Away from the seam between the green and the blue half (one source pixel wide) each half
        // keeps its colour.
        const int u = x - c.dest.left, seam = w / 8 + 1;
        if (u < w / 2 - seam) {
          EXPECT_TRUE(Near(got, green, 3)) << std::hex << got << " at " << std::dec << x << "," << y;
        } else if (u >= w / 2 + seam) {
          EXPECT_TRUE(Near(got, blue, 3)) << std::hex << got << " at " << std::dec << x << "," << y;
        }
      }
  }
}

TEST(DrawingImages, PaintAreaAndClipHoldForScaledImagesToo) {
  auto image = Fixture();
  ASSERT_TRUE(image);
  platform::Surface s(kW, kH);
  // Judging by the expected pixels, only the first rectangle list may be painted, minus the
  // second: columns 0-19 except 4-7.
  s.SetPaintArea({platform::RECT{0, 0, 20, kH}}, {platform::RECT{4, 0, 8, kH}});
  {
    platform::Graphics g(s);
    g.SetClip(platform::RECT{0, 2, kW, 10});
    // Frame 0 is scaled over the whole surface, so red must reach exactly the painted area
    // intersected with the clip rows 2-9.
    g.DrawImage(*image, platform::RECT{0, 0, kW, kH}, 0, 0, 8, 2);  // frame 0 (red) over everything
  }
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool drawable = x < 20 && !(x >= 4 && x < 8) && y >= 2 && y < 10;
      ASSERT_EQ(s.Pixel(x, y), drawable ? 0xFFFF0000u : 0u) << x << "," << y;
    }
}

// Pixels drawn by text: their count and bounding box.
struct Ink {
  int count = 0;
  // Starting values lie outside any surface, so the first inked pixel sets all four; with no ink
  // they stay as they are.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  std::vector<bool> mask;
};

Ink InkOf(const platform::Surface& s) {
  Ink ink;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) {
      // Only alpha above 0x40 counts as ink, which leaves out faint antialiased edges.
      const bool on = (s.Pixel(x, y) >> 24) > 0x40;
      ink.mask.push_back(on);
      if (!on) continue;
      ++ink.count;
      ink.left = std::min(ink.left, x);
      ink.top = std::min(ink.top, y);
      ink.right = std::max(ink.right, x + 1);
      ink.bottom = std::max(ink.bottom, y + 1);
    }
  return ink;
}

TEST(DrawingText, NamedFamiliesDrawRealGlyphsInsideTheirMeasure) {
  struct Case {
    const wchar_t* family;
    std::vector<std::wstring> texts;  // two single characters, then four
  };
  for (const Case& c : {Case{L"微软雅黑", {L"退", L"出", L"退出游戏"}}, Case{L"宋体", {L"客", L"服", L"游戏客服"}},
                        Case{L"Arial", {L"K", L"Z", L"Ctrl"}}}) {
    platform::FontFamily family(c.family);
    SCOPED_TRACE(family.Resolved());
    ASSERT_TRUE(family.IsAvailable());
    EXPECT_FALSE(family.Resolved().empty());
    const platform::Font font(family, 20);
    std::vector<Ink> inks;
    for (const std::wstring& text : c.texts) {
      platform::Surface s(120, 40);
      platform::SIZE size{};
      {
        platform::Graphics g(s);
        size = g.MeasureString(text, font);
        g.DrawString(text, font, 0xFF000000, 10, 5);
      }
      const Ink ink = InkOf(s);
      // More than 15 inked pixels, and a line height between 20 and 34 for a 20-pixel font.
      EXPECT_GT(ink.count, 15) << "nothing visible drawn";
      EXPECT_GE(size.cy, 20);
      EXPECT_LE(size.cy, 34);
      // The glyphs lie inside the measured box placed at the drawing point (antialiasing may
      // reach one pixel beyond).
      EXPECT_GE(ink.left, 10 - 1);
      EXPECT_GE(ink.top, 5 - 1);
      EXPECT_LE(ink.right, 10 + size.cx + 1);
      EXPECT_LE(ink.bottom, 5 + size.cy + 1);
      inks.push_back(ink);
    }
    // Two different characters look different (a font without them shows the same box twice).
    EXPECT_NE(inks[0].mask, inks[1].mask);
    // Four characters must span more than twice the width of one.
    EXPECT_GT(inks[2].right - inks[2].left, 2 * (inks[0].right - inks[0].left));
  }
}

TEST(DrawingText, LayoutBoxWrapsAndClips) {
  const platform::Font font(platform::FontFamily(L"微软雅黑"), 16);
  platform::Surface s(200, 100);
  platform::SIZE one{};
  {
    platform::Graphics g(s);
    one = g.MeasureString(L"客服", font);
    // The layout box reaches x 90 and y 70; the ink checks below allow one pixel outside it on the
    // left and top.
    g.DrawString(L"客服客服客服客服客服客服", font, 0xFF0000FF, platform::RectF{20, 10, 70, 60});
  }
  const Ink ink = InkOf(s);
  ASSERT_GT(ink.count, 0);
  EXPECT_GE(ink.left, 19);
  EXPECT_LE(ink.right, 90);
  EXPECT_GE(ink.top, 9);
  EXPECT_LE(ink.bottom, 70);
  EXPECT_GT(ink.bottom - ink.top, one.cy) << "the text did not wrap onto a second line";
}

TEST(DrawingPng, WrittenFileReadsBackTheSamePixels) {
  platform::Surface s(kW, kH);
  {
    platform::Graphics g(s);
    // Fills of opaque, half and faint alpha that overlap, so the written file has to keep
    // premultiplied partial alpha exact.
    g.FillRect(platform::RECT{0, 0, 12, 12}, 0xFF204080);
    g.FillRect(platform::RECT{6, 3, 20, 9}, 0x80FF8000);
    g.FillRect(platform::RECT{18, 0, 24, 2}, 0x10FFFFFF);
  }
  const std::string path = ::testing::TempDir() + "\xE7\xBB\x98\xE5\x9B\xBE.png";  // a Chinese file name
  ASSERT_TRUE(s.WritePng(path));
  // The string holds UTF-8, and reading it as char8_t makes the path decode it as UTF-8 rather
  // than in the local code page.
  const std::filesystem::path file(reinterpret_cast<const char8_t*>(path.c_str()));
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  in.close();
  std::filesystem::remove(file);
  auto back = platform::Image::FromPng(bytes);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->GetWidth(), kW);
  ASSERT_EQ(back->GetHeight(), kH);
  int different = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (back->Pixel(x, y) != s.Pixel(x, y) && different++ < 3)
        ADD_FAILURE() << x << "," << y << ": " << std::hex << back->Pixel(x, y) << " written " << s.Pixel(x, y);
  EXPECT_EQ(different, 0);
  // Writing into a folder that does not exist must answer false.
  EXPECT_FALSE(s.WritePng(::testing::TempDir() + "no such folder/x.png"));
}

}  // namespace
