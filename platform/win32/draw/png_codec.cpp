// PNG to and from pixel buffers through GDI+: bytes are read through a memory stream; files are
// written with the system's PNG encoder.
#include <cstring>

#include "win32/draw/draw_internal.h"
#include "win32/win32_sdk.h"
#include <shlwapi.h>
#include <gdiplus.h>

namespace platform::draw {
namespace {

bool PngEncoder(CLSID* clsid) {
  UINT count = 0, bytes = 0;
  // A two-step query: the byte size covers the codec array plus the strings it points to, so the
  // buffer is sized in bytes, not by count.
  if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
  std::vector<unsigned char> buffer(bytes);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    if (codecs[i].MimeType && std::wcscmp(codecs[i].MimeType, L"image/png") == 0) {
      *clsid = codecs[i].Clsid;
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<PixelBuffer> DecodePng(const std::uint8_t* bytes, std::size_t size) {
  static const std::uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The eight-byte PNG signature is checked before GDI+ starts, so other formats are refused
  // early; the size cap keeps the UINT length given to SHCreateMemStream exact.
  if (!bytes || size < 8 || std::memcmp(bytes, kSig, 8) != 0 || size > 0x7FFFFFFF) return std::nullopt;
  if (!EnsureGdiplus()) return std::nullopt;
  IStream* stream = ::SHCreateMemStream(bytes, static_cast<UINT>(size));
  if (!stream) return std::nullopt;
  std::optional<PixelBuffer> result;
  {
    // The bitmap lives in this block so it is destroyed before the stream it reads from is
    // released.
    Gdiplus::Bitmap bitmap(stream, FALSE);
    const int w = static_cast<int>(bitmap.GetWidth()), h = static_cast<int>(bitmap.GetHeight());
    if (bitmap.GetLastStatus() == Gdiplus::Ok && w > 0 && h > 0) {
      Gdiplus::Rect all(0, 0, w, h);
      Gdiplus::BitmapData data{};
      // Straight alpha, premultiplied here with the same rounding as PNG readers elsewhere.
      if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) == Gdiplus::Ok) {
        PixelBuffer out(w, h);
        for (int y = 0; y < h; ++y) {
          // Rows are found through data.Stride, which may include padding, and copied into the
          // buffer's unpadded rows. Example: straight 0x80FF0000 premultiplies to 0x80800000.
          const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(data.Scan0) +
                                                                   static_cast<std::ptrdiff_t>(y) * data.Stride);
          std::uint32_t* dst = out.Row(y);
          for (int x = 0; x < w; ++x) dst[x] = Premultiply(row[x]);
        }
        bitmap.UnlockBits(&data);
        result = std::move(out);
      }
    }
  }
  stream->Release();
  // Empty when GDI+ cannot read the bytes, reports a zero width or height, or cannot lock the
  // pixels.
  return result;
}

bool EncodePngFile(const PixelBuffer& pixels, const std::wstring& path) {
  if (path.empty() || !EnsureGdiplus()) return false;
  CLSID png{};
  if (!PngEncoder(&png)) return false;
  // A straight-alpha copy, so pixels stays unchanged: 0x80800000 goes back to 0x80FF0000.
  std::vector<std::uint32_t> straight(pixels.words.size());
  for (std::size_t i = 0; i < straight.size(); ++i) straight[i] = Unpremultiply(pixels.words[i]);
  // The bitmap uses the straight buffer in place, and that buffer stays alive until Save returns.
  Gdiplus::Bitmap bitmap(pixels.width, pixels.height, pixels.Stride(), PixelFormat32bppARGB,
                         reinterpret_cast<BYTE*>(straight.data()));
  if (bitmap.GetLastStatus() != Gdiplus::Ok) return false;
  return bitmap.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

}  // namespace platform::draw
