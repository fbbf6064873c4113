// The page shown when the access page cannot be loaded, and the inline address that carries it.
#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"
#include "web/failed_page.h"

namespace {

// Undoes the percent-encoding of an inline address, as the browser does.
std::wstring DecodeDataAddress(const std::wstring& address) {
  const std::wstring prefix = L"data:text/html;charset=utf-8,";
  if (address.compare(0, prefix.size(), prefix) != 0) return L"<not inline>";
  std::string bytes;
  for (size_t i = prefix.size(); i < address.size(); ++i) {
    if (address[i] == L'%' && i + 2 < address.size()) {
      bytes += static_cast<char>(std::stoi(std::string{static_cast<char>(address[i + 1]), static_cast<char>(address[i + 2])}, nullptr, 16));
      i += 2;
    } else {
      bytes += static_cast<char>(address[i]);
    }
  }
  return platform::Utf8ToWide(bytes);
}

TEST(FailedPage, RetryLinkLoadsTheAccessAddressWithItsTextEscaped) {
  struct Case {
    const wchar_t* address;
    const wchar_t* href;
  } cases[] = {
      {L"http://h/game/s/wdAccess/?name=dkmr&uid=abc&suid=123",
       L"href=\"http://h/game/s/wdAccess/?name=dkmr&amp;uid=abc&amp;suid=123\""},
      // Ids come from the settings file: whatever they hold stays inside the attribute.
      {L"http://h/?uid=\"><script>x()</script>", L"href=\"http://h/?uid=&quot;&gt;&lt;script&gt;x()&lt;/script&gt;\""},
      {L"http://h/?uid=a'b", L"href=\"http://h/?uid=a&#39;b\""},
      {L"http://h/?uid=client = 1", L"href=\"http://h/?uid=client&#32;=&#32;1\""},
      {L"http://h/?uid=用户", L"href=\"http://h/?uid=用户\""},
  };
  for (const auto& c : cases) {
    std::wstring html = FailedPageHtml(c.address);
    EXPECT_NE(html.find(c.href), std::wstring::npos) << c.address;
    EXPECT_EQ(html.find(L"<script>"), std::wstring::npos) << c.address;
  }
}

TEST(FailedPage, IsADocumentInTheLaunchersColours) {
  std::wstring html = FailedPageHtml(L"http://h/");
  EXPECT_EQ(html.rfind(L"<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.find(L"<meta charset=\"utf-8\">"), std::wstring::npos);
  EXPECT_NE(html.find(L"#061110"), std::wstring::npos) << "the artwork's dark green";
  EXPECT_NE(html.find(L"#e1bd6f"), std::wstring::npos) << "the artwork's gold";
  EXPECT_NE(html.find(L">重新加载</a>"), std::wstring::npos);
}

TEST(FailedPage, InlineAddressCarriesTheDocumentExactly) {
  for (const wchar_t* html : {L"", L"<p>a b&c%d#e?f</p>", L"页面加载失败\n\t\"'", L"-._~AZaz09"}) {
    std::wstring address = HtmlDataAddress(html);
    EXPECT_TRUE(IsInlineDocument(address));
    EXPECT_EQ(address.find_first_of(L" #?\"'<>&\n"), std::wstring::npos) << "nothing the address would cut or change";
    EXPECT_EQ(DecodeDataAddress(address), html);
  }
  EXPECT_EQ(HtmlDataAddress(L"-._~AZaz09"), L"data:text/html;charset=utf-8,-._~AZaz09");
  EXPECT_TRUE(IsInlineDocument(L"DATA:text/plain,x"));
  EXPECT_FALSE(IsInlineDocument(L"http://h/data:x"));
}

}  // namespace
