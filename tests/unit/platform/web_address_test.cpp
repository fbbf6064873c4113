// Which texts are web addresses: the rule every address from a page or a module passes.
#include <gtest/gtest.h>

#include "platform/web_address.h"
#include "support/web_address_cases.h"

namespace {

TEST(WebAddress, OnlyHttpAndHttpsWithAHostFromTheFirstCharacter) {
  for (const WebAddressCase& c : WebAddressCases()) {
    EXPECT_EQ(platform::IsWebAddress(c.address), c.web) << testing::PrintToString(c.address);
  }
}

}  // namespace
