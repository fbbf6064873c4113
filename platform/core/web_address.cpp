/*
 * Finds the scheme of an address and decides whether a string is an http or https address with a
 * usable host. AddressScheme returns the characters before the first colon when they follow scheme
 * syntax. IsWebAddress uses it, first rejects any control character, and then checks the authority
 * after the "//".
 */
#include "platform/web_address.h"

#include "platform/text_case.h"

namespace platform {

namespace {

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

// C0 and C1 control characters and DEL.
bool IsControl(wchar_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::wstring_view AddressScheme(std::wstring_view address) {
  if (address.empty() || !IsAsciiLetter(address[0])) return {};
  for (std::size_t i = 1; i < address.size(); ++i) {
    wchar_t c = address[i];
    // A one-letter scheme yields nothing, so a drive path such as "C:\x" never counts as an
    // address.
    if (c == L':') return i > 1 ? address.substr(0, i) : std::wstring_view();
    if (!IsAsciiLetter(c) && !(c >= L'0' && c <= L'9') && c != L'+' && c != L'-' && c != L'.') return {};
  }
  return {};
}

bool IsWebAddress(std::wstring_view address) {
  for (wchar_t c : address)
    if (IsControl(c)) return false;
  const std::wstring_view scheme = AddressScheme(address);
  if (!EqualsIgnoringCase(scheme, L"http") && !EqualsIgnoringCase(scheme, L"https")) return false;
  std::wstring_view rest = address.substr(scheme.size() + 1);
  if (rest.substr(0, 2) != L"//") return false;
  rest.remove_prefix(2);
  // The authority ends where the path, query or fragment begins; its host follows any user part.
  std::wstring_view authority = rest.substr(0, rest.find_first_of(L"/\\?#"));
  const std::size_t at = authority.rfind(L'@');
  const std::wstring_view host = at == std::wstring_view::npos ? authority : authority.substr(at + 1);
  return !host.empty() && host[0] != L':' && authority.find(L' ') == std::wstring_view::npos;
}

}  // namespace platform
