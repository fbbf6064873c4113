#pragma once
// Images and drawing on 32-bit ARGB surfaces (premultiplied alpha, as the layered window expects).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

using ARGB = std::uint32_t;

class Surface {
 public:
  Surface(int width, int height);  // zero-filled (fully transparent)
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  int Width() const;
  int Height() const;
  // The pixel at (x, y) as ARGB with premultiplied colour; 0 outside the surface.
  ARGB Pixel(int x, int y) const;
  // Raw rows for backends: stride in bytes.
  const std::uint8_t* Data() const;
  std::uint8_t* MutableData();
  int Stride() const;
  // Marks the surface as changed after drawing into MutableData().
  void MarkDirty();
  bool WritePng(const std::string& path) const;
  void* Native() const;  // the drawing code's handle (Cairo: cairo_surface_t*; Windows: its pixel buffer)
  // The picture as it is now, for backends that keep what was shown. It shares the pixels
  // instead of copying them; whichever side is drawn on later first takes a copy of its own, so
  // the snapshot never changes. Taken while a Graphics draws on the surface, it is a copy.
  std::unique_ptr<Surface> Snapshot() const;
  // While a window paints: what a Graphics made on this surface draws stays inside `area` (the
  // union of its rectangles: the window's update region) and outside the `excluded` rectangles
  // (the child windows that cover the window and draw themselves). ClearPaintArea() lets drawing
  // reach the whole surface again.
  void SetPaintArea(const std::vector<RECT>& area, std::vector<RECT> excluded);
  void ClearPaintArea();

 private:
  friend class Graphics;
  Surface();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class Image {
 public:
  // Decodes PNG bytes; null when they are not a PNG image.
  static std::unique_ptr<Image> FromPng(std::span<const std::uint8_t> bytes);
  // Loads resource `id` of type "PNG" from the program; null when missing or undecodable.
  static std::unique_ptr<Image> FromResource(int id);
  ~Image();
  int GetWidth() const;
  int GetHeight() const;
  ARGB Pixel(int x, int y) const;
  void* Native() const;

 private:
  Image();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

enum class FontStyle { Regular, Bold };

// A font family known by its platform name ("微软雅黑", "宋体", "Arial"...). Names of families that
// are not installed here are mapped to an installed family with the same role (a CJK sans or serif
// font); IsAvailable tells whether anything could be found for the name.
class FontFamily {
 public:
  explicit FontFamily(std::wstring name);
  bool IsAvailable() const { return available_; }
  const std::wstring& Name() const { return name_; }
  const std::string& Resolved() const { return resolved_; }

 private:
  std::wstring name_;
  std::string resolved_;
  bool available_ = false;
};

class Font {
 public:
  Font(const FontFamily& family, float pixelSize, FontStyle style = FontStyle::Regular);
  const FontFamily& Family() const { return family_; }
  float PixelSize() const { return size_; }
  FontStyle Style() const { return style_; }

 private:
  FontFamily family_;
  float size_;
  FontStyle style_;
};

struct RectF {
  float x, y, width, height;
};

class Graphics {
 public:
  explicit Graphics(Surface& target);
  ~Graphics();
  // Copies (or scales) the source rectangle of the image into the destination rectangle,
  // blending over what is there.
  void DrawImage(const Image& image, const RECT& dest, int srcX, int srcY, int srcW, int srcH);
  void DrawImage(const Image& image, int x, int y);
  void DrawImage(const Image& image, int x, int y, int w, int h);
  // Copies a surface's pixels as they are (no blending), like a block copy.
  void CopySurface(const Surface& source, int x, int y);
  void FillRect(const RECT& r, ARGB color);
  void Clear(ARGB color);
  // Text at a point (top-left of the text) or inside a layout box (wrapping at its width).
  void DrawString(const std::wstring& text, const Font& font, ARGB color, float x, float y);
  void DrawString(const std::wstring& text, const Font& font, ARGB color, const RectF& layout);
  // The size of the text drawn in one line with the font, in pixels (its logical extent).
  SIZE MeasureString(const std::wstring& text, const Font& font);
  // Clips later drawing to the rectangle, or removes the clip.
  void SetClip(const RECT& r);
  void ResetClip();

 private:
  void ApplyPaintArea();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Pushes a complete per-pixel-alpha image to a layered window at the given screen position.
// Pixels with alpha 0 are not part of the window: the pointer passes through them.
BOOL UpdateLayeredWindow(HWND hwnd, POINT screenPos, SIZE size, const Surface& image);

// Painting a window that is not layered: between BeginPaint and the destructor the caller draws
// onto the window's surface; the painted surface is then shown.
class CPaintDC {
 public:
  explicit CPaintDC(class CWnd* wnd);
  ~CPaintDC();
  Surface& surface();
  RECT m_rcPaint{};

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A device context for drawing on a window from any thread (worker threads draw straight onto the
// window). Construction fails (ok() false) when the window is gone; while it exists the window's
// surface is locked against the UI thread's painting; the destructor shows what was drawn.
class CWindowDC {
 public:
  explicit CWindowDC(HWND hwnd);
  ~CWindowDC();
  bool ok() const;
  Surface& surface();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
