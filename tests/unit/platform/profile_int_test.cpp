// GetPrivateProfileInt on values from outside: no undefined behaviour, no wrap into a small
// number; a number beyond the int range reads as the nearest end of it.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/profile.h"
#include "scratch.h"

namespace {

struct IntCase {
  const char* value;
  int expected;
};

TEST(ProfileInt, ValuesReadAsDecimalNumbersHeldInRange) {
  const IntCase cases[] = {
      {"1", 1},
      {"  42abc", 42},
      {"-7", -7},
      {"", 0},
      {"word", 0},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"4294967297", INT_MAX},  // 2^32 + 1: not 1, so never taken for a later start
      {"99999999999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN},  // negating it must not overflow
      {"-2147483649", INT_MIN},
      {"-4294967295", INT_MIN},  // not 1 either
      {"-99999999999999999999999999", INT_MIN},
      {"0000000000000000000000000001", 1},
  };
  ScratchHome home;
  const std::wstring path = (home.path() / "static.ini").wstring();
  for (const IntCase& c : cases) {
    std::ofstream(home.path() / "static.ini", std::ios::trunc) << "[dkmr]\nstart=" << c.value << "\n";
    EXPECT_EQ(platform::GetPrivateProfileInt(L"dkmr", L"start", -1, path), c.expected) << c.value;
  }
  EXPECT_EQ(platform::GetPrivateProfileInt(L"dkmr", L"missing", -1, path), -1);
}

}  // namespace
