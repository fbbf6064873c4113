// Text conversions through the system's code page tables: UTF-8 and GBK (code page 936).
#include <cwctype>

#include "platform/text.h"
#include "win32/win32_sdk.h"

namespace platform {
namespace {

constexpr UINT kGbk = 936;

std::wstring ToWide(UINT codePage, DWORD flags, std::string_view bytes) {
  if (bytes.empty()) return {};
  const int n = ::MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return out;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  if (bytes.empty()) return true;
  return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                               nullptr, 0) > 0;
}

std::wstring Utf8ToWide(std::string_view utf8) {
  // Without MB_ERR_INVALID_CHARS every invalid sequence becomes U+FFFD.
  return ToWide(CP_UTF8, 0, utf8);
}

std::string WideToUtf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  // A lone surrogate becomes U+FFFD, as the other backends write it.
  std::wstring clean(wide);
  for (std::size_t i = 0; i < clean.size(); ++i) {
    wchar_t c = clean[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < clean.size() && clean[i + 1] >= 0xDC00 && clean[i + 1] <= 0xDFFF) {
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      clean[i] = 0xFFFD;
    }
  }
  const int len = static_cast<int>(clean.size());
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, clean.data(), len, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, clean.data(), len, out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring AnsiToWide(std::string_view gbk) {
  // Sequence by sequence (one byte, or a lead byte and its partner), so that exactly the bytes
  // that do not form a character become U+FFFD.
  std::wstring out;
  out.reserve(gbk.size());
  for (std::size_t i = 0; i < gbk.size();) {
    const unsigned char c = static_cast<unsigned char>(gbk[i]);
    if (c < 0x80) {
      out.push_back(static_cast<wchar_t>(c));
      ++i;
      continue;
    }
    const std::size_t len = ::IsDBCSLeadByteEx(kGbk, c) && i + 1 < gbk.size() ? 2 : 1;
    wchar_t w[2];
    const int n = ::MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, gbk.data() + i, static_cast<int>(len), w, 2);
    // Single bytes above 0x7F other than the euro sign are no GBK characters, whatever
    // private-use code the system's table gives them.
    const bool single = len == 1 && c != 0x80;
    // The table answers U+FFFD itself for a pair it has no character for.
    if (n == 1 && !single && w[0] != L'\uFFFD') {
      out.push_back(w[0]);
      i += len;
    } else {
      // Only the first byte is taken as bad: the next one may start a character of its own.
      out.push_back(L'\uFFFD');
      ++i;
    }
  }
  return out;
}

std::string WideToAnsi(std::wstring_view wide) {
  std::string out;
  for (wchar_t wc : wide) {
    if (static_cast<unsigned>(wc) < 0x80) {
      out.push_back(static_cast<char>(wc));
      continue;
    }
    char buf[8];
    BOOL lossy = FALSE;
    const int n = ::WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, &wc, 1, buf, sizeof buf, nullptr, &lossy);
    if (n <= 0 || lossy) {
      out.push_back('?');
    } else {
      out.append(buf, static_cast<std::size_t>(n));
    }
  }
  return out;
}

}  // namespace platform
