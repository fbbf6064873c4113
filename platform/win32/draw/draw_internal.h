#pragma once
// What the drawing files of the Windows backend share: the pixel buffers behind Surface and
// Image, and the GDI+ session. Pixels are 32-bit premultiplied ARGB, rows top-down, stored as
// B, G, R, A bytes (a little-endian ARGB word per pixel), with no padding between rows.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/clip_rects.h"
#include "platform/draw.h"

namespace platform::draw {

struct PixelBuffer {
  PixelBuffer(int w, int h) : width(w), height(h), words(static_cast<std::size_t>(w) * h, 0u) {}
  int width;
  int height;
  std::vector<std::uint32_t> words;
  int drawers = 0;  // Graphics objects drawing on these pixels now
  std::uint32_t* Row(int y) { return words.data() + static_cast<std::size_t>(y) * width; }
  const std::uint32_t* Row(int y) const { return words.data() + static_cast<std::size_t>(y) * width; }
  int Stride() const { return width * 4; }
};

// Starts GDI+ on first use; it stays up until the process ends. False when it cannot start.
bool EnsureGdiplus();

// Premultiplies one channel as PNG readers do: rounded (colour * alpha / 255).
inline std::uint32_t MulAlpha(std::uint32_t c, std::uint32_t a) {
  const std::uint32_t t = c * a + 0x80;
  return (t + (t >> 8)) >> 8;
}

inline std::uint32_t Premultiply(std::uint32_t argb) {
  const std::uint32_t a = argb >> 24;
  if (a == 255) return argb;
  if (a == 0) return 0;
  return (a << 24) | (MulAlpha((argb >> 16) & 0xFF, a) << 16) | (MulAlpha((argb >> 8) & 0xFF, a) << 8) |
         MulAlpha(argb & 0xFF, a);
}

inline std::uint32_t Unpremultiply(std::uint32_t argb) {
  const std::uint32_t a = argb >> 24;
  if (a == 255 || a == 0) return a == 0 ? 0 : argb;
  auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (un((argb >> 16) & 0xFF) << 16) | (un((argb >> 8) & 0xFF) << 8) | un(argb & 0xFF);
}

// Two channels at once: the bytes 0 and 2 of a pixel word (or of the word shifted right by 8),
// each in 16 bits of room.
constexpr std::uint32_t kLanes = 0x00FF00FF;

// Both lanes times k / 255, rounded.
inline std::uint32_t MulLanes(std::uint32_t lanes, std::uint32_t k) {
  std::uint32_t t = lanes * k + 0x00800080;
  return ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
}

// Both lanes added, each kept at 255 at most.
inline std::uint32_t AddLanesSaturated(std::uint32_t a, std::uint32_t b) {
  std::uint32_t t = a + b;
  t |= 0x01000100 - ((t >> 8) & kLanes);
  return t & kLanes;
}

// Source over destination, both premultiplied.
inline std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
  const std::uint32_t sa = src >> 24;
  if (sa == 255) return src;
  if (src == 0) return dst;
  const std::uint32_t k = 255 - sa;
  const std::uint32_t rb = AddLanesSaturated(src & kLanes, MulLanes(dst & kLanes, k));
  const std::uint32_t ag = AddLanesSaturated((src >> 8) & kLanes, MulLanes((dst >> 8) & kLanes, k));
  return rb | (ag << 8);
}

// p + (q - p) * f / 256 on each channel (f in 0..256), rounded.
inline std::uint32_t Mix(std::uint32_t p, std::uint32_t q, std::uint32_t f) {
  const std::uint32_t g = 256 - f;
  const std::uint32_t rb = (((p & kLanes) * g + (q & kLanes) * f + 0x00800080) >> 8) & kLanes;
  const std::uint32_t ag = ((((p >> 8) & kLanes) * g + ((q >> 8) & kLanes) * f + 0x00800080) >> 8) & kLanes;
  return rb | (ag << 8);
}

// PNG bytes to premultiplied pixels; nothing when they do not decode.
std::optional<PixelBuffer> DecodePng(const std::uint8_t* bytes, std::size_t size);
// Writes the premultiplied pixels as a PNG file (straight alpha, as PNG stores it).
bool EncodePngFile(const PixelBuffer& pixels, const std::wstring& path);

// A UTF-8 path or name as the wide text the system takes, and back.
std::wstring PathFromUtf8(const std::string& utf8);
std::string Utf8FromWide(const std::wstring& wide);

}  // namespace platform::draw
