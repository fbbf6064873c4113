// Surfaces, images, fonts and drawing on Cairo image surfaces.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/draw.h"
#include "platform/resource.h"
#include "platform/text.h"

namespace platform {

// A surface's pixels start out transparent. Rather than zero-filling a new picture that is then
// painted over in full (a layered window's redraw starts with its whole background), the buffer
// is allocated without clearing and the clear is owed until something needs it: reading the
// pixels, or drawing that does not cover the whole surface. While nothing has been drawn yet,
// blending an image over the (transparent) surface is the same as copying it there, which needs no
// read of the destination.
namespace {

struct Backing {
  unsigned char* data = nullptr;
  bool clearOwed = false;  // the buffer's bytes are undefined; the pixels are all transparent
  bool untouched = true;   // nothing drawn since creation: every pixel is transparent
  std::size_t mappedBytes = 0;  // the buffer is a private mapping of this size (else malloc)
};

// Pictures from this size on (a maximised window's) get fresh zeroed pages of their own: they are
// transparent from the start, and the parts nobody draws on (under a window's browser) never
// take memory. Smaller ones come from the heap, where a reused block is already in memory.
constexpr std::size_t kMappedSurfaceBytes = 4u << 20;

const cairo_user_data_key_t kBackingKey{};

void FreeBacking(void* p) {
  auto* b = static_cast<Backing*>(p);
  if (b->mappedBytes) munmap(b->data, b->mappedBytes);
  else std::free(b->data);
  delete b;
}

Backing* BackingOf(cairo_surface_t* s) { return static_cast<Backing*>(cairo_surface_get_user_data(s, &kBackingKey)); }

cairo_surface_t* NewSurface(int width, int height) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  const std::size_t bytes = static_cast<std::size_t>(stride) * height;
  auto* b = new Backing;
  if (bytes >= kMappedSurfaceBytes) {
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped != MAP_FAILED) {
      b->data = static_cast<unsigned char*>(mapped);
      b->mappedBytes = bytes;
    }
  } else {
    b->data = static_cast<unsigned char*>(std::malloc(bytes));
    b->clearOwed = true;
  }
  if (!b->data) {
    delete b;
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  }
  cairo_surface_t* s = cairo_image_surface_create_for_data(b->data, CAIRO_FORMAT_ARGB32, width, height, stride);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(s, &kBackingKey, b, FreeBacking) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    FreeBacking(b);
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  }
  return s;
}

// Pays the owed clear: from here on the buffer holds the pixels.
void SettleClear(cairo_surface_t* s) {
  Backing* b = BackingOf(s);
  if (!b || !b->clearOwed) return;
  cairo_surface_flush(s);
  std::memset(b->data, 0,
              static_cast<std::size_t>(cairo_image_surface_get_stride(s)) * cairo_image_surface_get_height(s));
  cairo_surface_mark_dirty(s);
  b->clearOwed = false;
}

// Drawing is about to change the surface. `fullCover`: it writes every pixel without reading the
// destination, so an owed clear can be forgotten.
void BeforeDrawing(cairo_surface_t* s, bool fullCover) {
  Backing* b = BackingOf(s);
  if (!b) return;
  if (fullCover) b->clearOwed = false;
  else SettleClear(s);
  b->untouched = false;
}

bool SameLayout(cairo_surface_t* a, cairo_surface_t* b) {
  return cairo_image_surface_get_format(a) == cairo_image_surface_get_format(b) &&
         cairo_image_surface_get_width(a) == cairo_image_surface_get_width(b) &&
         cairo_image_surface_get_height(a) == cairo_image_surface_get_height(b) &&
         cairo_image_surface_get_stride(a) == cairo_image_surface_get_stride(b) && cairo_image_surface_get_data(a) &&
         cairo_image_surface_get_data(b);
}

bool Untouched(cairo_surface_t* s) {
  Backing* b = BackingOf(s);
  return b && b->untouched;
}

}  // namespace

// The pixels of one or more Surfaces: a snapshot shares them with the surface it was taken from
// until one of the two is written to.
struct SharedPixels {
  explicit SharedPixels(cairo_surface_t* surface) : s(surface) {}
  ~SharedPixels() { cairo_surface_destroy(s); }
  SharedPixels(const SharedPixels&) = delete;
  SharedPixels& operator=(const SharedPixels&) = delete;
  cairo_surface_t* s;
  int drawers = 0;  // Graphics objects drawing on these pixels now
};

struct Surface::Impl {
  std::shared_ptr<SharedPixels> pixels;
  cairo_surface_t* s = nullptr;  // pixels->s
  // Set while a window paints (see SetPaintArea): the region drawing may reach.
  cairo_region_t* paintArea = nullptr;

  void Adopt(cairo_surface_t* surface) {
    pixels = std::make_shared<SharedPixels>(surface);
    s = surface;
  }

  // Before writing: pixels shared with a snapshot are copied first, so the snapshot stays as it
  // was. Sharing is only added or dropped by the thread that owns the surface (or under the
  // lock that guards it), so the count read here is settled.
  void Unshare() {
    if (pixels.use_count() <= 1) return;
    const int width = cairo_image_surface_get_width(s), height = cairo_image_surface_get_height(s);
    cairo_surface_t* own = NewSurface(width, height);
    Backing* from = BackingOf(s);
    Backing* to = BackingOf(own);
    if (from && to && from->clearOwed) {
      to->untouched = from->untouched;  // still all transparent: the clear stays owed
    } else {
      cairo_surface_flush(s);
      cairo_surface_flush(own);
      if (cairo_image_surface_get_stride(own) == cairo_image_surface_get_stride(s)) {
        std::memcpy(cairo_image_surface_get_data(own), cairo_image_surface_get_data(s),
                    static_cast<std::size_t>(cairo_image_surface_get_stride(s)) * height);
      } else {
        cairo_t* cr = cairo_create(own);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
      }
      cairo_surface_mark_dirty(own);
      if (to) {
        to->clearOwed = false;
        to->untouched = from ? from->untouched : false;
      }
    }
    Adopt(own);
  }
};

Surface::Surface() : impl_(std::make_unique<Impl>()) {}

Surface::Surface(int width, int height) : impl_(std::make_unique<Impl>()) {
  impl_->Adopt(NewSurface(std::max(width, 1), std::max(height, 1)));
}

Surface::~Surface() { ClearPaintArea(); }

void Surface::SetPaintArea(const std::vector<RECT>& area, std::vector<RECT> excluded) {
  ClearPaintArea();
  impl_->paintArea = cairo_region_create();
  for (const RECT& r : area) {
    cairo_rectangle_int_t part{r.left, r.top, r.Width(), r.Height()};
    if (part.width > 0 && part.height > 0) cairo_region_union_rectangle(impl_->paintArea, &part);
  }
  for (const RECT& r : excluded) {
    cairo_rectangle_int_t cut{r.left, r.top, r.Width(), r.Height()};
    if (cut.width > 0 && cut.height > 0) cairo_region_subtract_rectangle(impl_->paintArea, &cut);
  }
}

void Surface::ClearPaintArea() {
  if (impl_->paintArea) cairo_region_destroy(impl_->paintArea);
  impl_->paintArea = nullptr;
}
int Surface::Width() const { return cairo_image_surface_get_width(impl_->s); }
int Surface::Height() const { return cairo_image_surface_get_height(impl_->s); }
int Surface::Stride() const { return cairo_image_surface_get_stride(impl_->s); }
// The handle Graphics draws through; Graphics settles an owed clear before anything reads the
// buffer. Everyone else reads the pixels through Data(), Pixel() or WritePng().
void* Surface::Native() const { return impl_->s; }

const std::uint8_t* Surface::Data() const {
  SettleClear(impl_->s);
  cairo_surface_flush(impl_->s);
  return cairo_image_surface_get_data(impl_->s);
}

std::uint8_t* Surface::MutableData() {
  impl_->Unshare();
  BeforeDrawing(impl_->s, false);
  cairo_surface_flush(impl_->s);
  return cairo_image_surface_get_data(impl_->s);
}

std::unique_ptr<Surface> Surface::Snapshot() const {
  std::unique_ptr<Surface> copy(new Surface());
  // The owed clear is paid now, so that the two sides never write the shared buffer.
  SettleClear(impl_->s);
  if (impl_->pixels->drawers > 0) {
    copy->impl_->Adopt(NewSurface(Width(), Height()));
    Graphics(*copy).CopySurface(*this, 0, 0);
    return copy;
  }
  copy->impl_->pixels = impl_->pixels;
  copy->impl_->s = impl_->s;
  return copy;
}

void Surface::MarkDirty() { cairo_surface_mark_dirty(impl_->s); }

ARGB Surface::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
  const std::uint8_t* row = Data() + static_cast<std::ptrdiff_t>(y) * Stride();
  ARGB v;
  std::memcpy(&v, row + x * 4, 4);
  return v;
}

bool Surface::WritePng(const std::string& path) const {
  SettleClear(impl_->s);
  return cairo_surface_write_to_png(impl_->s, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

struct Image::Impl {
  cairo_surface_t* s = nullptr;
};

Image::Image() : impl_(std::make_unique<Impl>()) {}
Image::~Image() {
  if (impl_->s) cairo_surface_destroy(impl_->s);
}

namespace {
struct PngReader {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<PngReader*>(closure);
  if (r->pos + length > r->bytes.size()) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, r->bytes.data() + r->pos, length);
  r->pos += length;
  return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::unique_ptr<Image> Image::FromPng(std::span<const std::uint8_t> bytes) {
  static const std::uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSig, 8) != 0) return nullptr;
  PngReader reader{bytes};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  std::unique_ptr<Image> img(new Image());
  img->impl_->s = s;
  return img;
}

std::unique_ptr<Image> Image::FromResource(int id) {
  auto bytes = FindResource(id, L"PNG");
  if (!bytes) return nullptr;
  return FromPng(*bytes);
}

int Image::GetWidth() const { return cairo_image_surface_get_width(impl_->s); }
int Image::GetHeight() const { return cairo_image_surface_get_height(impl_->s); }
void* Image::Native() const { return impl_->s; }

ARGB Image::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return 0;
  cairo_surface_flush(impl_->s);
  const std::uint8_t* row = cairo_image_surface_get_data(impl_->s) +
                            static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(impl_->s);
  ARGB v;
  std::memcpy(&v, row + x * 4, 4);
  return v;
}

namespace {

// Families the programs name, with the installed families that take their role here.
const char* Substitute(const std::string& name) {
  if (name == "微软雅黑" || name == "Microsoft YaHei") return "Noto Sans CJK SC";
  if (name == "宋体" || name == "SimSun") return "Noto Serif CJK SC";
  // Its condensed cut comes close to Arial's widths (texts sized for Arial still fit).
  if (name == "Arial") return "DejaVu Sans Condensed";
  if (name == "MS Shell Dlg") return "DejaVu Sans";
  return nullptr;
}

bool FamilyInstalled(const std::string& family) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pat) return false;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcPattern* match = FcFontMatch(nullptr, pat, &res);
  bool ok = false;
  if (match) {
    FcChar8* got = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &got) == FcResultMatch; ++i) {
      if (strcasecmp(reinterpret_cast<const char*>(got), family.c_str()) == 0) ok = true;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return ok;
}

std::pair<std::string, bool> Resolve(const std::wstring& wname) {
  static std::mutex m;
  static std::map<std::wstring, std::pair<std::string, bool>> cache;
  std::lock_guard lock(m);
  auto it = cache.find(wname);
  if (it != cache.end()) return it->second;
  std::string name = WideToUtf8(wname);
  std::pair<std::string, bool> result{name, false};
  if (FamilyInstalled(name)) {
    result = {name, true};
  } else if (const char* sub = Substitute(name)) {
    if (FamilyInstalled(sub)) result = {sub, true};
    else if (std::string(sub) == "Noto Serif CJK SC" && FamilyInstalled("Noto Sans CJK SC"))
      result = {"Noto Sans CJK SC", true};
  }
  cache.emplace(wname, result);
  return result;
}

}  // namespace

FontFamily::FontFamily(std::wstring name) : name_(std::move(name)) {
  auto [resolved, ok] = Resolve(name_);
  resolved_ = resolved;
  available_ = ok;
}

Font::Font(const FontFamily& family, float pixelSize, FontStyle style)
    : family_(family), size_(pixelSize), style_(style) {}

struct Graphics::Impl {
  Surface* target;
  SharedPixels* pixels;  // the target's own pixels while drawing (a snapshot taken now copies)
  cairo_surface_t* surface;
  cairo_t* cr;
  bool clipped = false;
};

Graphics::Graphics(Surface& target) : impl_(std::make_unique<Impl>()) {
  target.impl_->Unshare();
  impl_->target = &target;
  impl_->pixels = target.impl_->pixels.get();
  ++impl_->pixels->drawers;
  impl_->surface = target.impl_->s;
  impl_->cr = cairo_create(impl_->surface);
  ApplyPaintArea();
}

// Clips to the target's paint area, if it has one; the clip of SetClip comes on top of it.
void Graphics::ApplyPaintArea() {
  cairo_reset_clip(impl_->cr);
  impl_->clipped = false;
  const cairo_region_t* area = impl_->target->impl_->paintArea;
  if (!area) return;
  for (int i = 0, n = cairo_region_num_rectangles(area); i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(area, i, &r);
    cairo_rectangle(impl_->cr, r.x, r.y, r.width, r.height);
  }
  cairo_clip(impl_->cr);
  impl_->clipped = true;
}

Graphics::~Graphics() {
  cairo_destroy(impl_->cr);
  cairo_surface_flush(impl_->surface);
  --impl_->pixels->drawers;
}

void Graphics::DrawImage(const Image& image, const RECT& dest, int srcX, int srcY, int srcW, int srcH) {
  if (srcW <= 0 || srcH <= 0 || dest.IsEmpty()) return;
  cairo_t* cr = impl_->cr;
  cairo_surface_t* target = impl_->surface;
  auto* source = static_cast<cairo_surface_t*>(image.Native());
  const bool oneToOne = dest.Width() == srcW && dest.Height() == srcH;
  // Over a surface nothing has been drawn on yet, blending equals copying.
  const bool copy = Untouched(target) && !impl_->clipped;
  const bool fullCover = copy && dest.left <= 0 && dest.top <= 0 && dest.right >= cairo_image_surface_get_width(target) &&
                         dest.bottom >= cairo_image_surface_get_height(target);
  BeforeDrawing(target, fullCover);
  if (fullCover && oneToOne && SameLayout(source, target) && dest.left == 0 && dest.top == 0 && srcX == 0 &&
      srcY == 0) {
    // The image becomes the whole picture: a block copy.
    cairo_surface_flush(source);
    cairo_surface_flush(target);
    std::memcpy(cairo_image_surface_get_data(target), cairo_image_surface_get_data(source),
                static_cast<std::size_t>(cairo_image_surface_get_stride(target)) * cairo_image_surface_get_height(target));
    cairo_surface_mark_dirty(target);
    return;
  }
  cairo_save(cr);
  if (copy) cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  if (oneToOne) {
    // A plain offset: the same pixels as the scaled path below with a scale of 1.
    cairo_set_source_surface(cr, source, dest.left - srcX, dest.top - srcY);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, dest.left, dest.top, dest.Width(), dest.Height());
    cairo_fill(cr);
    cairo_restore(cr);
    return;
  }
  cairo_rectangle(cr, dest.left, dest.top, dest.Width(), dest.Height());
  cairo_clip(cr);
  cairo_translate(cr, dest.left, dest.top);
  double sx = static_cast<double>(dest.Width()) / srcW;
  double sy = static_cast<double>(dest.Height()) / srcH;
  cairo_scale(cr, sx, sy);
  cairo_set_source_surface(cr, source, -srcX, -srcY);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_rectangle(cr, 0, 0, srcW, srcH);
  cairo_fill(cr);
  cairo_restore(cr);
}

void Graphics::CopySurface(const Surface& source, int x, int y) {
  SettleClear(static_cast<cairo_surface_t*>(source.Native()));
  BeforeDrawing(impl_->surface, false);
  cairo_t* cr = impl_->cr;
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, static_cast<cairo_surface_t*>(source.Native()), x, y);
  cairo_rectangle(cr, x, y, source.Width(), source.Height());
  cairo_fill(cr);
  cairo_restore(cr);
}

namespace {
void SetColor(cairo_t* cr, ARGB c) {
  cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                        ((c >> 24) & 0xFF) / 255.0);
}

PangoLayout* MakeLayout(cairo_t* cr, const std::wstring& text, const Font& font) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, font.Family().Resolved().c_str());
  pango_font_description_set_absolute_size(desc, font.PixelSize() * PANGO_SCALE);
  pango_font_description_set_weight(desc, font.Style() == FontStyle::Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  std::string utf8 = WideToUtf8(text);
  pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
  return layout;
}
}  // namespace

void Graphics::FillRect(const RECT& r, ARGB color) {
  BeforeDrawing(impl_->surface, false);
  cairo_t* cr = impl_->cr;
  cairo_save(cr);
  SetColor(cr, color);
  cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
  cairo_fill(cr);
  cairo_restore(cr);
}

void Graphics::Clear(ARGB color) {
  BeforeDrawing(impl_->surface, !impl_->clipped);
  cairo_t* cr = impl_->cr;
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  SetColor(cr, color);
  cairo_paint(cr);
  cairo_restore(cr);
}

void Graphics::DrawString(const std::wstring& text, const Font& font, ARGB color, float x, float y) {
  BeforeDrawing(impl_->surface, false);
  cairo_t* cr = impl_->cr;
  cairo_save(cr);
  PangoLayout* layout = MakeLayout(cr, text, font);
  SetColor(cr, color);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
  cairo_restore(cr);
}

void Graphics::DrawString(const std::wstring& text, const Font& font, ARGB color, const RectF& box) {
  BeforeDrawing(impl_->surface, false);
  cairo_t* cr = impl_->cr;
  cairo_save(cr);
  cairo_rectangle(cr, box.x, box.y, box.width, box.height);
  cairo_clip(cr);
  PangoLayout* layout = MakeLayout(cr, text, font);
  pango_layout_set_width(layout, static_cast<int>(box.width * PANGO_SCALE));
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  SetColor(cr, color);
  cairo_move_to(cr, box.x, box.y);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
  cairo_restore(cr);
}

SIZE Graphics::MeasureString(const std::wstring& text, const Font& font) {
  PangoLayout* layout = MakeLayout(impl_->cr, text, font);
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  g_object_unref(layout);
  return SIZE{width, height};
}

void Graphics::SetClip(const RECT& r) {
  ApplyPaintArea();
  impl_->clipped = true;
  cairo_rectangle(impl_->cr, r.left, r.top, r.Width(), r.Height());
  cairo_clip(impl_->cr);
}

void Graphics::ResetClip() { ApplyPaintArea(); }

}  // namespace platform
