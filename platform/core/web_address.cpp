#include "platform/web_address.h"

#include "platform/text_case.h"

namespace platform {

namespace {

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

}  // namespace

std::wstring_view AddressScheme(std::wstring_view address) {
  if (address.empty() || !IsAsciiLetter(address[0])) return {};
  for (std::size_t i = 1; i < address.size(); ++i) {
    wchar_t c = address[i];
    if (c == L':') return i > 1 ? address.substr(0, i) : std::wstring_view();
    if (!IsAsciiLetter(c) && !(c >= L'0' && c <= L'9') && c != L'+' && c != L'-' && c != L'.') return {};
  }
  return {};
}

bool MayOpenWithDesktopHandler(std::wstring_view address) {
  std::wstring_view scheme = AddressScheme(address);
  if (scheme.empty()) return false;
  for (std::wstring_view refused : {L"file", L"javascript", L"data"})
    if (EqualsIgnoringCase(scheme, refused)) return false;
  return true;
}

}  // namespace platform
