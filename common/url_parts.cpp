/*
 * Splits an address into service, server, port and request object for HTTP and HTTPS. ParseUrl
 * trims and checks the scheme and classifies it; any other scheme stops there with only the
 * service set. For HTTP and HTTPS, the part between "//" and the first "/", "?" or "#" goes to
 * ParseAuthority for the host and port. ParseUrl then drops the fragment and splits the path from
 * the query. Dot segments in the path are resolved by RemoveDotSegments, and Escape then
 * percent-encodes the path and the query separately.
 */
#include "common/url_parts.h"

#include <algorithm>
#include <vector>

#include "platform/text.h"

namespace {

bool IsAsciiAlpha(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool IsAsciiDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

std::wstring Lower(std::wstring s) {
  for (wchar_t& c : s)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return s;
}

// Percent-encodes spaces, control characters and everything outside ASCII.
std::wstring Escape(std::wstring_view text) {
  static const wchar_t kHex[] = L"0123456789ABCDEF";
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    // Printable ASCII other than space passes through unchanged; anything else becomes one %XX per
    // UTF-8 byte, so a space gives "%20" and "é" gives "%C3%A9".
    if (c > 0x20 && c < 0x7F) {
      out.push_back(c);
      continue;
    }
    std::string bytes = platform::WideToUtf8(std::wstring_view(&c, 1));
    for (unsigned char b : bytes) {
      out.push_back(L'%');
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 0xF]);
    }
  }
  return out;
}

// Resolves "." and ".." segments of an absolute path.
std::wstring RemoveDotSegments(std::wstring_view path) {
  std::vector<std::wstring_view> segments;
  // Precondition: the path begins with "/". ParseUrl guarantees this, since the path follows the
  // authority or is replaced by "/".
  std::size_t pos = 1;  // path begins with "/"
  bool trailingSlash = false;
  while (pos <= path.size()) {
    std::size_t end = path.find(L'/', pos);
    if (end == std::wstring_view::npos) end = path.size();
    // An empty segment is kept as it is, so "/a/" yields the segments "a" and "" and is rebuilt as
    // "/a/".
    std::wstring_view seg = path.substr(pos, end - pos);
    const bool last = end == path.size();
    if (seg == L".") {
      trailingSlash = last;
    } else if (seg == L"..") {
      // A ".." at the root is dropped rather than climbing above it.
      if (!segments.empty()) segments.pop_back();
      trailingSlash = last;
    } else {
      segments.push_back(seg);
      trailingSlash = false;
    }
    pos = end + 1;
  }
  std::wstring out;
  for (std::wstring_view seg : segments) {
    out.push_back(L'/');
    out.append(seg);
  }
  // A "." or ".." as the final segment keeps a trailing slash. For example, "/a/b/../c/." becomes
  // "/a/c/"; a path that resolves to nothing becomes "/".
  if (trailingSlash || out.empty()) out.push_back(L'/');
  return out;
}

bool IsHostChar(wchar_t c) {
  return IsAsciiAlpha(c) || IsAsciiDigit(c) || c == L'-' || c == L'.' || c == L'_';
}

bool ParseAuthority(std::wstring_view authority, UrlParts& parts) {
  // User name and password are not sent anywhere.
  std::size_t at = authority.rfind(L'@');
  // The last "@" is used, so any "@" inside the user information is stripped along with it.
  if (at != std::wstring_view::npos) authority.remove_prefix(at + 1);
  std::wstring_view host;
  std::wstring_view rest;
  if (!authority.empty() && authority.front() == L'[') {
    std::size_t close = authority.find(L']');
    if (close == std::wstring_view::npos) return false;
    host = authority.substr(1, close - 1);
    rest = authority.substr(close + 1);
    if (host.empty() || !std::all_of(host.begin(), host.end(), [](wchar_t c) {
          return IsAsciiDigit(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F') ||
                 c == L':' || c == L'.';
        }))
      return false;
  } else {
    std::size_t colon = authority.find(L':');
    host = authority.substr(0, colon);
    // rest keeps the colon, so the check below can require the colon before any port digits.
    rest = colon == std::wstring_view::npos ? std::wstring_view() : authority.substr(colon);
    if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostChar)) return false;
  }
  if (!rest.empty()) {
    if (rest.front() != L':') return false;
    rest.remove_prefix(1);
    // An empty port, as in "host:", leaves the port at 0, and ParseUrl then applies the scheme's
    // default.
    if (!rest.empty()) {
      // At most five digits, so stoul cannot overflow; 0 and values above 65535 are rejected. For
      // example, "example.com:8080" gives port 8080.
      if (rest.size() > 5 || !std::all_of(rest.begin(), rest.end(), IsAsciiDigit)) return false;
      unsigned long port = std::stoul(std::wstring(rest));
      if (port == 0 || port > 65535) return false;
      parts.port = static_cast<std::uint16_t>(port);
    }
  }
  parts.server.assign(host);
  return true;
}

}  // namespace

bool ParseUrl(const std::wstring& url, UrlParts& parts) {
  // Reset first, so fields left over from an earlier call never survive.
  parts = UrlParts{};
  std::wstring_view u(url);
  while (!u.empty() && static_cast<unsigned long>(u.front()) <= 0x20) u.remove_prefix(1);
  while (!u.empty() && static_cast<unsigned long>(u.back()) <= 0x20) u.remove_suffix(1);

  std::size_t colon = u.find(L':');
  // A scheme needs at least one character before the colon, and it must start with a letter.
  if (colon == std::wstring_view::npos || colon == 0 || !IsAsciiAlpha(u.front())) return false;
  std::wstring_view scheme = u.substr(0, colon);
  if (!std::all_of(scheme.begin(), scheme.end(), [](wchar_t c) {
        return IsAsciiAlpha(c) || IsAsciiDigit(c) || c == L'+' || c == L'-' || c == L'.';
      }))
    return false;
  const std::wstring name = Lower(std::wstring(scheme));
  if (name == L"http") {
    parts.service = UrlService::Http;
  } else if (name == L"https") {
    parts.service = UrlService::Https;
  } else {
    parts.service = name == L"ftp" ? UrlService::Ftp
                    : name == L"file" ? UrlService::File
                                      : UrlService::Other;
    return true;
  }

  std::wstring_view rest = u.substr(colon + 1);
  if (rest.substr(0, 2) != L"//") return false;
  rest.remove_prefix(2);
  std::size_t authEnd = rest.find_first_of(L"/?#");
  if (authEnd == std::wstring_view::npos) authEnd = rest.size();
  if (!ParseAuthority(rest.substr(0, authEnd), parts)) return false;
  // A port of 0 here means the address named none: 443 for HTTPS, 80 for HTTP.
  if (parts.port == 0) parts.port = parts.service == UrlService::Https ? 443 : 80;

  rest.remove_prefix(authEnd);
  // The fragment is cut before the query is searched, so a "?" inside the fragment is ignored.
  rest = rest.substr(0, rest.find(L'#'));
  std::size_t q = rest.find(L'?');
  std::wstring_view path = rest.substr(0, q);
  std::wstring_view query = q == std::wstring_view::npos ? std::wstring_view() : rest.substr(q);
  // Dot segments are resolved on the raw text, before escaping.
  parts.object = RemoveDotSegments(path.empty() ? std::wstring_view(L"/") : path);
  parts.object = Escape(parts.object);
  // The query keeps its leading "?", which Escape passes through unchanged.
  parts.object += Escape(query);
  return true;
}
