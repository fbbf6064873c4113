// GDI+ behind the Cairo calls of cairo.h here: PNG in and out of premultiplied pixel buffers.
#include "cairo.h"

#include <cstdint>
#include <string>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

// Holds one 32-bit premultiplied ARGB value per pixel, rows back to back with no padding,
// width*height values; status stays success unless reading a PNG fails.
struct cairo_surface {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  cairo_status_t status = CAIRO_STATUS_SUCCESS;
};

namespace {

// GDI+ is started once per process, on first use; the token is kept in a static and never shut
// down, and the startup result goes unchecked.
void StartGdiplus() {
  static ULONG_PTR token = [] {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR t = 0;
    Gdiplus::GdiplusStartup(&t, &input, nullptr);
    return t;
  }();
  (void)token;
}

// The first call gives the number of encoders and the byte size of their list; the buffer holds
// the ImageCodecInfo array followed by the strings it points into, and a size of 0 means there are
// no encoders.
bool PngClsid(CLSID* out) {
  UINT count = 0, bytes = 0;
  Gdiplus::GetImageEncodersSize(&count, &bytes);
  std::vector<unsigned char> buffer(bytes);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  if (bytes == 0 || Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    if (std::wstring(codecs[i].MimeType) == L"image/png") {
      *out = codecs[i].Clsid;
      return true;
    }
  }
  return false;
}

}  // namespace

// The format is ignored and every pixel starts at 0, that is fully transparent.
cairo_surface_t* cairo_image_surface_create(cairo_format_t, int width, int height) {
  auto* s = new cairo_surface;
  s->width = width;
  s->height = height;
  s->pixels.assign(static_cast<std::size_t>(width) * height, 0u);
  return s;
}

cairo_surface_t* cairo_image_surface_create_from_png(const char* filename) {
  StartGdiplus();
  auto* s = new cairo_surface;
  // Each byte of the name becomes one wide character.
  std::wstring path(filename, filename + std::char_traits<char>::length(filename));
  Gdiplus::Bitmap bitmap(path.c_str());
  Gdiplus::BitmapData data{};
  Gdiplus::Rect all(0, 0, static_cast<INT>(bitmap.GetWidth()), static_cast<INT>(bitmap.GetHeight()));
  // On failure a surface of size 0 with CAIRO_STATUS_READ_ERROR is still returned, so callers
  // check the status and must destroy it either way.
  if (bitmap.GetLastStatus() != Gdiplus::Ok ||
      bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) != Gdiplus::Ok) {
    s->status = CAIRO_STATUS_READ_ERROR;
    return s;
  }
  s->width = all.Width;
  s->height = all.Height;
  s->pixels.resize(static_cast<std::size_t>(s->width) * s->height);
  for (int y = 0; y < s->height; ++y) {
    // Rows are copied one at a time because the locked stride may be larger than width*4.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(data.Scan0) + y * data.Stride);
    std::copy(row, row + s->width, s->pixels.begin() + static_cast<std::ptrdiff_t>(y) * s->width);
  }
  bitmap.UnlockBits(&data);
  return s;
}

cairo_status_t cairo_surface_status(cairo_surface_t* s) { return s->status; }
unsigned char* cairo_image_surface_get_data(cairo_surface_t* s) {
  return reinterpret_cast<unsigned char*>(s->pixels.data());
}
// Always width*4, since the vector has no row padding.
int cairo_image_surface_get_stride(cairo_surface_t* s) { return s->width * 4; }
// The pixels live only in the vector, which GDI+ reads directly when saving, so flushing and
// marking dirty have nothing to do.
void cairo_surface_flush(cairo_surface_t*) {}
void cairo_surface_mark_dirty(cairo_surface_t*) {}
void cairo_surface_destroy(cairo_surface_t* s) { delete s; }

cairo_status_t cairo_surface_write_to_png_stream(cairo_surface_t* s, cairo_write_func_t write, void* closure) {
  StartGdiplus();
  CLSID png{};
  if (!PngClsid(&png)) return CAIRO_STATUS_WRITE_ERROR;
  // This Bitmap constructor draws on the vector's memory in place, with width*4 as the stride, so
  // the surface must outlive the Save.
  Gdiplus::Bitmap bitmap(s->width, s->height, s->width * 4, PixelFormat32bppPARGB,
                         reinterpret_cast<BYTE*>(s->pixels.data()));
  IStream* stream = nullptr;
  // TRUE lets Release free the growing HGLOBAL the stream writes into.
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return CAIRO_STATUS_NO_MEMORY;
  cairo_status_t status = CAIRO_STATUS_WRITE_ERROR;
  if (bitmap.Save(stream, &png, nullptr) == Gdiplus::Ok) {
    HGLOBAL memory = nullptr;
    STATSTG stat{};
    if (SUCCEEDED(GetHGlobalFromStream(stream, &memory)) && SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME))) {
      const auto* bytes = static_cast<const unsigned char*>(GlobalLock(memory));
      // cbSize gives the number of encoded bytes; the callback's status becomes the result, and
      // any earlier failure leaves CAIRO_STATUS_WRITE_ERROR.
      status = write(closure, bytes, static_cast<unsigned int>(stat.cbSize.QuadPart));
      GlobalUnlock(memory);
    }
  }
  stream->Release();
  return status;
}
