// The access page's address and what its links' markers decide.
#include <gtest/gtest.h>

#include "support/web_address_cases.h"
#include "web/access_page.h"

namespace {

// Both ids are joined in unchanged with no escaping, so spaces, ampersands and non-ASCII
// characters pass through as held.
TEST(AccessPage, AddressCarriesBothIdsAsHeld) {
  EXPECT_EQ(AccessPageAddress(L"http://127.0.0.1:18080", L"abc", L"123"),
            L"http://127.0.0.1:18080/game/s/wdAccess/?name=dkmr&uid=abc&suid=123");
  EXPECT_EQ(AccessPageAddress(L"http://h", L"", L""), L"http://h/game/s/wdAccess/?name=dkmr&uid=&suid=");
  EXPECT_EQ(AccessPageAddress(L"http://h", L"a b&c", L"用户"), L"http://h/game/s/wdAccess/?name=dkmr&uid=a b&c&suid=用户");
}

// Only the spaced, lower-case "client = 1" opens in place. The unspaced "client=1" stores the
// address as the game URL whatever its scheme. Other http or https addresses, in any case, go to
// the desktop handler, and the rest are ignored.
TEST(AccessPage, MarkersAndNewWindowTargets) {
  struct Case {
    const wchar_t* url;
    bool inPlace;
    NewWindowAction newWindow;
  } cases[] = {
      {L"http://g/?client = 1", true, NewWindowAction::DesktopHandler},
      {L"http://g/?client=1", false, NewWindowAction::StoreGameUrl},
      {L"javascript:void(0);client=1", false, NewWindowAction::StoreGameUrl},
      {L"http://g/?Client=1", false, NewWindowAction::DesktopHandler},
      {L"http://g/?client =1", false, NewWindowAction::DesktopHandler},
      {L"https://pay/", false, NewWindowAction::DesktopHandler},
      {L"HtTp://x", false, NewWindowAction::DesktopHandler},
      {L"javascript:void(0);", false, NewWindowAction::Ignore},
      {L"client = 1", true, NewWindowAction::Ignore},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OpensGameInPlace(c.url), c.inPlace) << c.url;
    EXPECT_EQ(DecideNewWindow(c.url), c.newWindow) << c.url;
  }
}

TEST(AccessPage, NewWindowsWithoutTheMarkerGoToTheDefaultBrowserOnlyForWebAddresses) {
  // Each shared case carries a web flag, and without the marker only web addresses reach the
  // default browser.
  for (const WebAddressCase& c : WebAddressCases()) {
    EXPECT_EQ(DecideNewWindow(c.address), c.web ? NewWindowAction::DesktopHandler : NewWindowAction::Ignore)
        << testing::PrintToString(c.address);
  }
}

}  // namespace
