/*
 * Each address is converted from its UTF-8 build setting once, on first call, and kept in a
 * function-local static; the narrow hosts are kept unconverted.
 */
#include "site/site_links.h"

#include "build_settings.h"
#include "platform/text.h"

namespace site {
const std::wstring& OperatorSite() {
  static const std::wstring address = platform::Utf8ToWide(DKMR_OPERATOR_SITE);
  return address;
}

const std::wstring& PaySite() {
  static const std::wstring address = platform::Utf8ToWide(DKMR_PAY_SITE);
  return address;
}

std::wstring HomePageUrl() {
  static const std::wstring address = platform::Utf8ToWide(DKMR_OFFICIAL_SITE);
  return address;
}

// Built on each call from the cached pay site, with the fixed query appended.
std::wstring RechargePageUrl() { return PaySite() + L"?g=dkmr"; }

std::wstring ServicePageUrl() {
  // The path suffix is cached together with the widened host.
  static const std::wstring address = platform::Utf8ToWide(DKMR_MAIN_SITE) + L"/kefu/";
  return address;
}

std::wstring ForumPageUrl() {
  static const std::wstring address = platform::Utf8ToWide(DKMR_FORUM_SITE);
  return address;
}

const std::string& ServiceHost() {
  static const std::string host = DKMR_SERVICE_HOST;
  return host;
}

const std::string& HeartbeatHost() {
  static const std::string host = DKMR_HEARTBEAT_HOST;
  return host;
}

}  // namespace site
