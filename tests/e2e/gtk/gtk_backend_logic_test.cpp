// The GTK backend's plain logic, without a display: the virtual-key table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "gtk/gtk_keys.h"

namespace {

TEST(VirtualKeys, EveryKeyUsedForGrabbingMapsBackToItsCode) {
  // Letters, digits, F1..F24 and the named keys: the symbol grabbed for a code is read back as
  // that code, so a grabbed hot key reports the key it was registered with.
  std::set<unsigned> seen;
  for (unsigned vk = 1; vk < 0x100; ++vk) {
    unsigned sym = platform::gtk::KeysymForVk(vk);
    if (!sym) continue;
    EXPECT_EQ(platform::gtk::VkForKeysym(sym), vk) << "vk 0x" << std::hex << vk;
    EXPECT_TRUE(seen.insert(sym).second) << "two codes share symbol 0x" << std::hex << sym;
  }
  for (unsigned vk : {unsigned{'A'}, unsigned{'Z'}, unsigned{'0'}, 0x70u, 0x79u, 0x87u, 0x0Du, 0x1Bu}) {
    EXPECT_NE(platform::gtk::KeysymForVk(vk), 0u) << "vk 0x" << std::hex << vk;
  }
}

TEST(VirtualKeys, LettersOfEitherCaseAndKeypadWithoutNumLockMapToThePlatformCodes) {
  EXPECT_EQ(platform::gtk::VkForKeysym(0x061 /* a */), unsigned{'A'});
  EXPECT_EQ(platform::gtk::VkForKeysym(0x041 /* A */), unsigned{'A'});
  EXPECT_EQ(platform::gtk::VkForKeysym(0xff9e /* KP_Insert */), 0x2Du);
  EXPECT_EQ(platform::gtk::VkForKeysym(0xffb0 /* KP_0 */), 0x60u);
  EXPECT_EQ(platform::gtk::VkForKeysym(0x1234), 0u);
  EXPECT_EQ(platform::gtk::KeysymForVk(0xFF), 0u);
}

}  // namespace
