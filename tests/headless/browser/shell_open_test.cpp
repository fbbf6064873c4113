// The shell's "open" of an address: only web addresses reach the desktop's default browser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/shell.h"
#include "platform/web_address.h"
#include "support/web_address_cases.h"

using namespace platform;

namespace {

TEST(ShellOpen, AnAddressReachesTheDesktopOnlyWhenAWebAddress) {
  headless::HeadlessBackend& desktop = headless::Install();
  std::vector<std::wstring> opened;
  for (const WebAddressCase& c : WebAddressCases()) {
    // Texts without a scheme are programs to start, not addresses: another path of the call.
    if (AddressScheme(c.address).empty()) continue;
    SCOPED_TRACE(testing::PrintToString(c.address));
    const std::intptr_t result = ShellExecute(nullptr, L"open", c.address, L"", L"", SW_SHOWNORMAL);
    EXPECT_EQ(result > 32, c.web);
    if (c.web) opened.push_back(c.address);
    EXPECT_EQ(desktop.openedUrls, opened);
  }
}

}  // namespace
