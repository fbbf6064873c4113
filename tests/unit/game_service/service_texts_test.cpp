/*
 * Checks that the service prefix and each of the seven fields are converted from wide text to code
 * page 936 bytes before they go out. ASCII digits, spaces and the bar keep their bytes, and an
 * empty field stays empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/service/service_module.h"
#include "platform/text.h"

using namespace game_service;

namespace {

TEST(ServiceTexts, PrefixGoesOutAsItsCodePage936Bytes) {
  EXPECT_EQ(platform::WideToAnsi(kServicePrefix), std::string("\xD7\xC9\xD1\xAF\x2D"));
}

TEST(ServiceTexts, FieldsAreConvertedToCodePage936) {
  // The seven inputs cover Chinese text, digits, an empty value, mixed digits and Chinese, a
  // space, a Latin accented letter and the bar character.
  const std::array<std::wstring, 7> wide{L"玩家", L"10001", L"", L"7区", L"a b", L"\u00e9", L"|"};
  const ServiceFields fields = ToServiceFields(wide);
  const std::string expected[7] = {"\xCD\xE6\xBC\xD2", "10001", "", "7\xC7\xF8", "a b", "\xA8\xA6", "|"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(fields[i], expected[i]) << "field " << i;
}

}  // namespace
