#include "access_page.h"

#include <cwctype>

namespace {

bool StartsWithIgnoringCase(std::wstring_view s, std::wstring_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::towlower(s[i]) != std::towlower(prefix[i])) return false;
  return true;
}

}  // namespace

std::wstring AccessPageAddress(std::wstring_view host, std::wstring_view userId, std::wstring_view secondUserId) {
  std::wstring url(host);
  url += L"/game/s/wdAccess/?name=dkmr&uid=";
  url += userId;
  url += L"&suid=";
  url += secondUserId;
  return url;
}

bool OpensGameInPlace(std::wstring_view url) { return url.find(L"client = 1") != std::wstring_view::npos; }

NewWindowAction DecideNewWindow(std::wstring_view url) {
  if (url.find(L"client=1") != std::wstring_view::npos) return NewWindowAction::StoreGameUrl;
  if (StartsWithIgnoringCase(url, L"http://") || StartsWithIgnoringCase(url, L"https://"))
    return NewWindowAction::DefaultBrowser;
  return NewWindowAction::Ignore;
}
