// Decoding outside bytes as UTF-8 (HTTP bodies, zip names, module texts, settings files) and as
// GBK (the settings file's fall-back):
//  - decoded text holds only Unicode scalar values;
//  - bytes are valid UTF-8 exactly when decoding and encoding again gives them back;
//  - the decoder agrees with the C library's UTF-8 decoder on what is valid;
//  - any wide text, even with values that are no characters, encodes to valid UTF-8 that
//    decodes back to it (with U+FFFD for the values that are no characters);
//  - GBK that decodes cleanly encodes back to the same bytes.
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace {

bool IsScalar(std::uint32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

void CheckText(const std::wstring& w) {
  for (wchar_t c : w) {
    if (!IsScalar(static_cast<std::uint32_t>(c))) std::abort();
  }
}

// The C library's decoder in a UTF-8 locale: a second opinion on what is valid.
bool LibcSaysValid(std::string_view bytes) {
  static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (!utf8) return true;  // no second opinion on this machine
  locale_t old = uselocale(utf8);
  std::mbstate_t st{};
  bool ok = true;
  for (std::size_t i = 0; i < bytes.size();) {
    wchar_t wc;
    std::size_t n = std::mbrtowc(&wc, bytes.data() + i, bytes.size() - i, &st);
    if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
      ok = false;
      break;
    }
    if (!IsScalar(static_cast<std::uint32_t>(wc))) {
      ok = false;
      break;
    }
    i += n == 0 ? 1 : n;  // an embedded NUL is one byte
  }
  uselocale(old);
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // UTF-8.
  const std::wstring wide = platform::Utf8ToWide(bytes);
  CheckText(wide);
  const std::string again = platform::WideToUtf8(wide);
  const bool valid = platform::IsValidUtf8(bytes);
  if (valid != (again == bytes)) std::abort();
  if (valid != LibcSaysValid(bytes)) std::abort();
  if (!platform::IsValidUtf8(again) || platform::Utf8ToWide(again) != wide) std::abort();
  if (valid) {
    // One character for every byte that does not continue a sequence.
    std::size_t leads = 0;
    for (unsigned char b : bytes) leads += (b & 0xC0) != 0x80;
    if (leads != wide.size()) std::abort();
  }

  // Any 32-bit values as wide text.
  std::wstring raw(size / sizeof(wchar_t), L'\0');
  std::memcpy(raw.data(), data, raw.size() * sizeof(wchar_t));
  const std::string encoded = platform::WideToUtf8(raw);
  if (!platform::IsValidUtf8(encoded)) std::abort();
  const std::wstring decoded = platform::Utf8ToWide(encoded);
  if (decoded.size() != raw.size()) std::abort();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const wchar_t expect = IsScalar(static_cast<std::uint32_t>(raw[i])) ? raw[i] : L'\uFFFD';
    if (decoded[i] != expect) std::abort();
  }

  // GBK. The encoder opens a converter per character, so only short inputs go both ways.
  const std::wstring fromGbk = platform::AnsiToWide(bytes);
  CheckText(fromGbk);
  if (size <= 64) {
    // A clean decode holds no U+FFFD (GBK has no such character; a damaged input ends with one).
    if (fromGbk.find(L'\uFFFD') == std::wstring::npos && platform::WideToAnsi(fromGbk) != bytes) std::abort();
    // Encoding never fails: what GBK cannot hold becomes "?", and the result decodes cleanly.
    const std::string gbk = platform::WideToAnsi(wide);
    if (platform::AnsiToWide(gbk).find(L'\uFFFD') != std::wstring::npos) std::abort();
  }
  return 0;
}
