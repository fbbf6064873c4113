#include "popup_placement.h"

#include "platform/web_address.h"

namespace popups {

platform::POINT JihuoPosition(int gameWidth, int gameHeight) {
  return platform::POINT{(gameWidth - kJihuoWidth) / 2, (gameHeight - kJihuoHeight) / 2};
}

platform::POINT PayPosition(int gameWidth, int) { return platform::POINT{gameWidth - 400, 40}; }

std::wstring JihuoPageAddress(const std::wstring& operatorSite) { return operatorSite + L"/game/s/jihuo/?game=tvqn"; }

std::wstring DefaultPayPageAddress(const std::wstring& payHost) {
  std::wstring host = payHost;
  if (!host.empty() && host.back() == L'/') host.pop_back();
  return host + L"/?g=dkmr";
}

PayAction DecidePay(bool popupOpen, const std::wstring& payUrl) {
  if (popupOpen) return PayAction::Nothing;
  // The address comes from a page: only a web page is shown in the pop-up (never a local file or
  // script, which would run with the pop-up's script bridge).
  return platform::IsWebAddress(payUrl) ? PayAction::CreatePopup : PayAction::OpenDefaultPayPage;
}

}  // namespace popups
