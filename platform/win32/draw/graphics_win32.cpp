// Drawing on a surface. Block copies, fills and images (scaled ones with a bilinear filter) are
// composited here pixel by pixel (premultiplied "over", the same rounding everywhere); text goes
// through GDI+ on a bitmap that wraps the surface's own pixels. Both honour the same clip.
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/draw.h"
#include "win32/draw/draw_internal.h"
#include "win32/draw/surface_impl.h"
#include "win32/win32_sdk.h"
#include <gdiplus.h>

namespace platform {

struct Graphics::Impl {
  Surface* target = nullptr;
  draw::PixelBuffer* pixels = nullptr;
  draw::RectList clip;  // where drawing may reach now (disjoint rectangles)
  std::optional<RECT> userClip;
  std::unique_ptr<Gdiplus::Bitmap> bitmap;  // wraps `pixels`, made on first GDI+ use
  std::unique_ptr<Gdiplus::Graphics> gdip;

  RECT Whole() const { return RECT{0, 0, pixels->width, pixels->height}; }

  // GDI+ drawing on the surface with the current clip, or null when GDI+ is not there.
  Gdiplus::Graphics* Gdip() {
    if (!gdip) {
      if (!draw::EnsureGdiplus()) return nullptr;
      bitmap = std::make_unique<Gdiplus::Bitmap>(pixels->width, pixels->height, pixels->Stride(),
                                                 PixelFormat32bppPARGB,
                                                 reinterpret_cast<BYTE*>(pixels->words.data()));
      if (bitmap->GetLastStatus() != Gdiplus::Ok) return nullptr;
      gdip.reset(Gdiplus::Graphics::FromImage(bitmap.get()));
      if (!gdip || gdip->GetLastStatus() != Gdiplus::Ok) {
        gdip.reset();
        return nullptr;
      }
      gdip->SetCompositingMode(Gdiplus::CompositingModeSourceOver);
      gdip->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
      gdip->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    }
    Gdiplus::Region region;
    region.MakeEmpty();
    for (const RECT& r : clip) region.Union(Gdiplus::Rect(r.left, r.top, r.Width(), r.Height()));
    gdip->SetClip(&region);
    return gdip.get();
  }

  // GDI+ keeps drawing in its own buffers on some systems: settle it before the pixels are read or
  // written here.
  void Flush() {
    if (gdip) gdip->Flush(Gdiplus::FlushIntentionSync);
  }
};

Graphics::Graphics(Surface& target) : impl_(std::make_unique<Impl>()) {
  target.impl_->Unshare();
  impl_->target = &target;
  impl_->pixels = target.impl_->pixels.get();
  ++impl_->pixels->drawers;
  ApplyPaintArea();
}

Graphics::~Graphics() {
  impl_->Flush();
  impl_->gdip.reset();
  impl_->bitmap.reset();
  --impl_->pixels->drawers;
}

// Clips to the target's paint area, if it has one; the clip of SetClip comes on top of it.
void Graphics::ApplyPaintArea() {
  const auto& area = impl_->target->impl_->paintArea;
  impl_->clip = area ? *area : draw::RectList{impl_->Whole()};
  draw::IntersectWith(impl_->clip, impl_->Whole());
  if (impl_->userClip) draw::IntersectWith(impl_->clip, *impl_->userClip);
}

void Graphics::SetClip(const RECT& r) {
  impl_->userClip = r;
  ApplyPaintArea();
}

void Graphics::ResetClip() {
  impl_->userClip.reset();
  ApplyPaintArea();
}

void Graphics::DrawImage(const Image& image, const RECT& dest, int srcX, int srcY, int srcW, int srcH) {
  if (srcW <= 0 || srcH <= 0 || dest.IsEmpty()) return;
  const auto* src = static_cast<const draw::PixelBuffer*>(image.Native());
  impl_->Flush();
  if (dest.Width() == srcW && dest.Height() == srcH) {
    // A plain offset; source pixels beyond the image repeat its edge.
    for (const RECT& c : impl_->clip) {
      const RECT r = draw::Intersect(c, dest);
      for (int y = r.top; y < r.bottom; ++y) {
        const int sy = std::clamp(y - dest.top + srcY, 0, src->height - 1);
        const std::uint32_t* from = src->Row(sy);
        std::uint32_t* to = impl_->pixels->Row(y);
        for (int x = r.left; x < r.right; ++x) {
          const int sx = std::clamp(x - dest.left + srcX, 0, src->width - 1);
          to[x] = draw::Over(from[sx], to[x]);
        }
      }
    }
    return;
  }
  // Scaled: bilinear filtering between the centres of the source pixels, reading only inside the
  // source rectangle (its edge pixels repeat beyond it), so that a neighbouring frame of a sprite
  // strip never bleeds in and the edges stay as opaque as the frame.
  const RECT visible = draw::Intersect(dest, impl_->Whole());
  if (visible.IsEmpty()) return;
  struct Tap {
    int a, b;         // the two source columns (or rows), inside the source rectangle and the image
    std::uint32_t f;  // weight of b, in 256ths
  };
  auto taps = [](int destFirst, int destStart, int destCount, int destLength, int srcStart, int srcLength,
                 int imageLength) {
    std::vector<Tap> out(static_cast<std::size_t>(destCount));
    const double scale = static_cast<double>(srcLength) / destLength;
    const int lo = std::clamp(srcStart, 0, imageLength - 1);
    const int hi = std::clamp(srcStart + srcLength - 1, 0, imageLength - 1);
    for (int i = 0; i < destCount; ++i) {
      // The centre of the destination pixel, in source pixels from the first source centre.
      const double u = (destStart + i - destFirst + 0.5) * scale - 0.5;
      const double base = std::floor(u);
      const int a = srcStart + static_cast<int>(base);
      Tap t{std::clamp(a, lo, hi), std::clamp(a + 1, lo, hi),
            static_cast<std::uint32_t>(std::lround((u - base) * 256.0))};
      if (t.f == 256) t = Tap{t.b, t.b, 0};
      if (t.a == t.b) t.f = 0;
      out[static_cast<std::size_t>(i)] = t;
    }
    return out;
  };
  const auto cols = taps(dest.left, visible.left, visible.Width(), dest.Width(), srcX, srcW, src->width);
  const auto rows = taps(dest.top, visible.top, visible.Height(), dest.Height(), srcY, srcH, src->height);
  for (const RECT& c : impl_->clip) {
    const RECT r = draw::Intersect(c, visible);
    for (int y = r.top; y < r.bottom; ++y) {
      const Tap& ty = rows[static_cast<std::size_t>(y - visible.top)];
      const std::uint32_t* upper = src->Row(ty.a);
      const std::uint32_t* lower = src->Row(ty.b);
      std::uint32_t* to = impl_->pixels->Row(y);
      for (int x = r.left; x < r.right; ++x) {
        const Tap& tx = cols[static_cast<std::size_t>(x - visible.left)];
        const std::uint32_t top = tx.f ? draw::Mix(upper[tx.a], upper[tx.b], tx.f) : upper[tx.a];
        const std::uint32_t bottom = tx.f ? draw::Mix(lower[tx.a], lower[tx.b], tx.f) : lower[tx.a];
        to[x] = draw::Over(ty.f ? draw::Mix(top, bottom, ty.f) : top, to[x]);
      }
    }
  }
}

void Graphics::CopySurface(const Surface& source, int x, int y) {
  const auto* src = static_cast<const draw::PixelBuffer*>(source.Native());
  impl_->Flush();
  std::optional<draw::PixelBuffer> own;
  if (src == impl_->pixels) {
    // Copied onto itself: read from a copy, so that rows are not read after being overwritten.
    own = *src;
    src = &*own;
  }
  const RECT dest{x, y, x + src->width, y + src->height};
  for (const RECT& c : impl_->clip) {
    const RECT r = draw::Intersect(c, dest);
    for (int row = r.top; row < r.bottom; ++row) {
      std::memcpy(impl_->pixels->Row(row) + r.left, src->Row(row - y) + (r.left - x),
                  static_cast<std::size_t>(r.Width()) * 4);
    }
  }
}

void Graphics::FillRect(const RECT& rect, ARGB color) {
  const std::uint32_t c = draw::Premultiply(color);
  impl_->Flush();
  for (const RECT& clip : impl_->clip) {
    const RECT r = draw::Intersect(clip, rect);
    for (int y = r.top; y < r.bottom; ++y) {
      std::uint32_t* row = impl_->pixels->Row(y);
      for (int x = r.left; x < r.right; ++x) row[x] = draw::Over(c, row[x]);
    }
  }
}

void Graphics::Clear(ARGB color) {
  const std::uint32_t c = draw::Premultiply(color);
  impl_->Flush();
  for (const RECT& r : impl_->clip) {
    for (int y = r.top; y < r.bottom; ++y) std::fill(impl_->pixels->Row(y) + r.left, impl_->pixels->Row(y) + r.right, c);
  }
}

namespace {

// Text laid out as one typographic line: no padding before the first glyph, trailing spaces
// counted, so that MeasureString and DrawString agree on where the text is.
std::unique_ptr<Gdiplus::StringFormat> TextFormat(bool wrap) {
  // The typographic format is one object of the process: threads drawing text take turns copying it.
  static std::mutex typographic;
  std::unique_ptr<Gdiplus::StringFormat> format;
  {
    std::lock_guard lock(typographic);
    format.reset(Gdiplus::StringFormat::GenericTypographic()->Clone());
  }
  if (!format) return nullptr;
  INT flags = format->GetFormatFlags() | Gdiplus::StringFormatFlagsMeasureTrailingSpaces;
  if (wrap) flags &= ~(Gdiplus::StringFormatFlagsNoClip | Gdiplus::StringFormatFlagsLineLimit);
  else flags |= Gdiplus::StringFormatFlagsNoWrap;
  format->SetFormatFlags(flags);
  return format;
}

std::unique_ptr<Gdiplus::Font> MakeFont(const Font& font) {
  const std::wstring family = draw::PathFromUtf8(font.Family().Resolved());
  const int style = font.Style() == FontStyle::Bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular;
  auto made = std::make_unique<Gdiplus::Font>(family.c_str(), font.PixelSize(), style, Gdiplus::UnitPixel);
  if (made->GetLastStatus() == Gdiplus::Ok) return made;
  // Nothing of the name's role is installed: the system's sans serif still shows the text.
  static std::mutex generic;
  std::lock_guard lock(generic);
  made = std::make_unique<Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(), font.PixelSize(), style,
                                         Gdiplus::UnitPixel);
  return made->GetLastStatus() == Gdiplus::Ok ? std::move(made) : nullptr;
}

Gdiplus::Color ColorOf(ARGB c) { return Gdiplus::Color(static_cast<Gdiplus::ARGB>(c)); }

}  // namespace

void Graphics::DrawString(const std::wstring& text, const Font& font, ARGB color, float x, float y) {
  if (text.empty()) return;
  Gdiplus::Graphics* g = impl_->Gdip();
  auto f = MakeFont(font);
  if (!g || !f) return;
  Gdiplus::SolidBrush brush(ColorOf(color));
  auto format = TextFormat(false);
  if (!format) return;
  g->DrawString(text.c_str(), static_cast<INT>(text.size()), f.get(), Gdiplus::PointF(x, y), format.get(), &brush);
  impl_->Flush();
}

void Graphics::DrawString(const std::wstring& text, const Font& font, ARGB color, const RectF& box) {
  if (text.empty() || box.width <= 0 || box.height <= 0) return;
  Gdiplus::Graphics* g = impl_->Gdip();
  auto f = MakeFont(font);
  if (!g || !f) return;
  Gdiplus::SolidBrush brush(ColorOf(color));
  auto format = TextFormat(true);
  if (!format) return;
  const Gdiplus::RectF layout(box.x, box.y, box.width, box.height);
  g->SetClip(layout, Gdiplus::CombineModeIntersect);
  g->DrawString(text.c_str(), static_cast<INT>(text.size()), f.get(), layout, format.get(), &brush);
  impl_->Flush();
}

SIZE Graphics::MeasureString(const std::wstring& text, const Font& font) {
  Gdiplus::Graphics* g = impl_->Gdip();
  auto f = MakeFont(font);
  if (!g || !f) return SIZE{0, 0};
  const int lineHeight = static_cast<int>(std::ceil(f->GetHeight(g)));
  if (text.empty()) return SIZE{0, lineHeight};
  auto format = TextFormat(false);
  if (!format) return SIZE{0, lineHeight};
  Gdiplus::RectF box;
  g->MeasureString(text.c_str(), static_cast<INT>(text.size()), f.get(), Gdiplus::PointF(0, 0), format.get(), &box);
  return SIZE{static_cast<LONG>(std::ceil(box.Width)), std::max<LONG>(lineHeight, static_cast<LONG>(std::ceil(box.Height)))};
}

}  // namespace platform
