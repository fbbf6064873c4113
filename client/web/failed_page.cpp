/*
 * Builds the failed page from the program's built-in UTF-8 bytes, with the escaped retry address
 * spliced into its retry link. FailedPageAddress points either at the page's resource, with the
 * encoded retry address after "#", or at a data address carrying the whole HTML. IsOwnPage
 * recognises both kinds of address.
 */
#include "failed_page.h"

#include <optional>

#include "platform/resource.h"
#include "platform/text.h"
#include "platform/text_case.h"

namespace {

constexpr wchar_t kDataPrefix[] = L"data:text/html;charset=utf-8,";

// Text for an attribute value or element content. Blanks are written as character references too,
// so that no text of the address shows up as written in the page's own address.
std::wstring EscapeHtml(std::wstring_view text) {
  std::wstring out;
  for (wchar_t c : text) {
    switch (c) {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'"': out += L"&quot;"; break;
      case L'\'': out += L"&#39;"; break;
      case L' ': out += L"&#32;"; break;
      default:
        // Other control characters become decimal references; for example, a tab (9) becomes
        // "&#9;". Characters from 0x20 up that are not handled above pass through unchanged.
        if (c < 0x20) out += L"&#" + std::to_wstring(static_cast<int>(c)) + L";";
        else out += c;
    }
  }
  return out;
}

// The text's UTF-8 bytes, percent-encoded except letters, digits and "-._~".
std::wstring PercentEncoded(std::wstring_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::wstring out;
  for (unsigned char b : platform::WideToUtf8(text)) {
    bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
                 b == '_' || b == '~';
    if (plain) {
      out += static_cast<wchar_t>(b);
    } else {
      out += L'%';
      // The high nibble comes first, then the low one: the UTF-8 bytes C3 A9 of "é" come out as
      // "%C3%A9", and a blank as "%20".
      out += static_cast<wchar_t>(kHex[b >> 4]);
      out += static_cast<wchar_t>(kHex[b & 15]);
    }
  }
  return out;
}

}  // namespace

std::wstring FailedPageHtml(std::wstring_view retryAddress) {
  static const unsigned char kBytes[] = {
#include "web/failed_page_html.inc"
  };
  // The bytes are decoded once, on the first call; each call then works on its own copy.
  static const std::wstring kPage = platform::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(kBytes), sizeof kBytes));
  static const std::wstring_view kLink = L"<a id=\"retry\" href=\"";
  std::wstring html = kPage;
  const std::size_t at = html.find(kLink);
  // The address goes in right after `href="`, so the retry address "a&b" makes the link
  // `href="a&amp;b"`. A page without that marker is returned unchanged.
  if (at != std::wstring::npos) html.insert(at + kLink.size(), EscapeHtml(retryAddress));
  return html;
}

std::wstring FailedPageAddress(std::wstring_view retryAddress, const std::optional<std::wstring>& resourceAddress) {
  if (!resourceAddress) return HtmlDataAddress(FailedPageHtml(retryAddress));
  return *resourceAddress + L"#" + PercentEncoded(retryAddress);
}

std::wstring FailedPageAddress(std::wstring_view retryAddress) {
  return FailedPageAddress(retryAddress, platform::HtmlResourceAddress(kFailedPageResource));
}

std::wstring HtmlDataAddress(std::wstring_view html) { return kDataPrefix + PercentEncoded(html); }

bool IsOwnPage(std::wstring_view address) {
  return platform::StartsWithIgnoringCase(address, L"data:") || platform::StartsWithIgnoringCase(address, L"res:");
}
