/*
 * Builds the access address by plain concatenation and classifies page addresses by exact
 * substring search.
 */
#include "access_page.h"

#include "platform/web_address.h"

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
  // Tested first, so a web address carrying this marker is stored, never sent to the browser.
  if (url.find(L"client=1") != std::wstring_view::npos) return NewWindowAction::StoreGameUrl;
  if (platform::IsWebAddress(url)) return NewWindowAction::DesktopHandler;
  return NewWindowAction::Ignore;
}
