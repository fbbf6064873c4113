/*
 * Converts text between UTF-8, wide strings and GBK. UTF-8 is decoded and encoded by hand, one
 * code point per wide character, with U+FFFD standing for whatever cannot be carried. GBK goes
 * through iconv by way of UTF-8, and Convert reports dropped bytes so its callers can mark or
 * replace them.
 */
#include <iconv.h>

#include <cerrno>
#include <cwctype>
#include <vector>

#include "platform/text.h"

namespace platform {
namespace {

// Decodes one UTF-8 sequence at s[i]; returns the code point or -1 and advances i.
long DecodeUtf8(std::string_view s, std::size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int len;
  long cp;
  if (c < 0x80) { ++i; return c; }
  if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
  else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
  else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
  else { ++i; return -1; }
  // A failed sequence moves i past only its first byte, so decoding starts again at the very next
  // byte and each bad byte is counted once.
  if (i + len > s.size()) { ++i; return -1; }
  for (int k = 1; k < len; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) { ++i; return -1; }
    cp = (cp << 6) | (cc & 0x3F);
  }
  // This is the smallest code point each length may encode, indexed by length. C0 80 decodes to 0,
  // which is below 0x80, so it is refused as overlong; surrogates and values past 0x10FFFF are
  // refused too.
  static const long kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++i; return -1; }
  i += len;
  return cp;
}

// Runs iconv over the whole input; invalid input bytes are skipped and reported through `bad`.
std::string Convert(const char* to, const char* from, std::string_view in, bool& bad) {
  bad = false;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) { bad = true; return {}; }
  std::string out;
  std::vector<char> buf(4096);
  char* inp = const_cast<char*>(in.data());
  size_t inleft = in.size();
  while (inleft > 0) {
    char* outp = buf.data();
    size_t outleft = buf.size();
    size_t r = iconv(cd, &inp, &inleft, &outp, &outleft);
    out.append(buf.data(), buf.size() - outleft);
    if (r == static_cast<size_t>(-1)) {
      // E2BIG only means the 4096-byte buffer filled up. What it held has just been appended, so
      // the loop goes on with the input that is left.
      if (errno == E2BIG) continue;
      bad = true;
      // EILSEQ or EINVAL: skip one byte and carry on.
      ++inp;
      --inleft;
    }
  }
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  iconv_close(cd);
  return out;
}

}  // namespace

bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    if (DecodeUtf8(s, i) < 0) return false;
  }
  return true;
}

std::wstring Utf8ToWide(std::string_view s) {
  std::wstring out;
  // Each decode consumes at least one byte and adds one character, so the output never outgrows
  // this reserve.
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    long cp = DecodeUtf8(s, i);
    out.push_back(cp < 0 ? L'\uFFFD' : static_cast<wchar_t>(cp));
  }
  return out;
}

std::string WideToUtf8(std::wstring_view w) {
  std::string out;
  out.reserve(w.size());
  for (wchar_t wc : w) {
    unsigned long cp = static_cast<unsigned long>(wc);
    // A negative wide character also turns into a large value here, so it is replaced along with
    // the surrogates.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      // Example: U+00E9 gives 0xC0 | 0x03 and 0x80 | 0x29, the bytes C3 A9.
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::wstring AnsiToWide(std::string_view gbk) {
  bool bad = false;
  std::string utf8 = Convert("UTF-8", "GBK", gbk, bad);
  std::wstring w = Utf8ToWide(utf8);
  if (bad) {
    // Mark that something was dropped, so a caller never takes a damaged text for a clean one.
    w.push_back(L'\uFFFD');
  }
  return w;
}

std::string WideToAnsi(std::wstring_view wide) {
  std::string out;
  for (wchar_t wc : wide) {
    // ASCII passes through unchanged. Every other character is converted on its own, so a
    // character GBK cannot hold costs only its own "?" and the rest of the text survives.
    if (static_cast<unsigned long>(wc) < 0x80) {
      out.push_back(static_cast<char>(wc));
      continue;
    }
    bool bad = false;
    std::string one = Convert("GBK", "UTF-8", WideToUtf8(std::wstring_view(&wc, 1)), bad);
    out += (bad || one.empty()) ? std::string("?") : one;
  }
  return out;
}

}  // namespace platform
