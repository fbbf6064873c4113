// Text conversions through the system's code page tables.
#include <gtest/gtest.h>

#include "platform/text.h"

using namespace platform;

namespace {

TEST(WinText, ChineseRoundTripsThroughGbkAndUtf8) {
  const struct {
    std::wstring wide;
    std::string gbk;
    std::string utf8;
  } cases[] = {
      {L"中文", "\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87"},
      {L"卸载龙 abc", "\xD0\xB6\xD4\xD8\xC1\xFA abc", "\xE5\x8D\xB8\xE8\xBD\xBD\xE9\xBE\x99 abc"},
      {L"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WideToAnsi(c.wide), c.gbk);
    EXPECT_EQ(AnsiToWide(c.gbk), c.wide);
    EXPECT_EQ(WideToUtf8(c.wide), c.utf8);
    EXPECT_EQ(Utf8ToWide(c.utf8), c.wide);
    EXPECT_TRUE(IsValidUtf8(c.utf8));
  }
}

TEST(WinText, WhatCannotBeConvertedIsMarked) {
  EXPECT_EQ(WideToAnsi(L"a\u0E01\U0001F600b"), "a??" "?b");  // Thai and the two halves of an emoji: no GBK form
  EXPECT_EQ(WideToAnsi(L"\u00E9\u20AC"), "\xA8\xA6\x80");      // what the code page has stays
  EXPECT_EQ(AnsiToWide("a\xFF" "b"), L"a\uFFFDb");  // no character
  EXPECT_EQ(AnsiToWide("a\xD6"), L"a\uFFFD");     // a lead byte without its partner
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));                      // over-long
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));                  // a surrogate
  EXPECT_FALSE(IsValidUtf8("\xE4\xB8"));                      // cut short
  EXPECT_EQ(Utf8ToWide("a\xFF" "b"), L"a\uFFFDb");
  EXPECT_EQ(WideToUtf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");  // a lone surrogate
  EXPECT_EQ(WideToUtf8(L"\U0001F600"), "\xF0\x9F\x98\x80");  // a pair stays one character
  EXPECT_EQ(TrimRight(L" a b \t\r\n"), L" a b");
  EXPECT_EQ(TrimLeft(L"\t a b "), L"a b ");
}

}  // namespace
