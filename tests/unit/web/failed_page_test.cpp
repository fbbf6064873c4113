// The page shown when the access page cannot be loaded, and the inline address that carries it.
#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"
#include "web/failed_page.h"

namespace {

// Undoes percent-encoding of UTF-8 bytes, as the browser (or decodeURIComponent) does.
std::wstring PercentDecoded(const std::wstring& text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'%' && i + 2 < text.size()) {
      bytes += static_cast<char>(std::stoi(std::string{static_cast<char>(text[i + 1]), static_cast<char>(text[i + 2])}, nullptr, 16));
      i += 2;
    } else {
      bytes += static_cast<char>(text[i]);
    }
  }
  return platform::Utf8ToWide(bytes);
}

// The document an inline address carries.
std::wstring DecodeDataAddress(const std::wstring& address) {
  const std::wstring prefix = L"data:text/html;charset=utf-8,";
  if (address.compare(0, prefix.size(), prefix) != 0) return L"<not inline>";
  return PercentDecoded(address.substr(prefix.size()));
}

// Retry addresses as the settings' ids can make them.
const wchar_t* const kRetryAddresses[] = {
    L"http://h/game/s/wdAccess/?name=dkmr&uid=abc&suid=123",
    L"http://h/?uid=\"><script>x()</script>",
    L"http://h/?uid=client = 1#frag%41",
    L"https://h:8443/?uid=用户&suid=Nguyễn",
};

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
    EXPECT_EQ(html.find(L"<script>x()"), std::wstring::npos) << c.address;
  }
}

TEST(FailedPage, IsADocumentInTheLaunchersColours) {
  std::wstring html = FailedPageHtml(L"http://h/");
  EXPECT_EQ(html.rfind(L"<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.find(L"<meta charset=\"utf-8\">"), std::wstring::npos);
  EXPECT_NE(html.find(L"#061110"), std::wstring::npos) << "the artwork's dark green";
  EXPECT_NE(html.find(L"#e1bd6f"), std::wstring::npos) << "the artwork's gold";
  EXPECT_NE(html.find(L">重新加载</a>"), std::wstring::npos);
  // Loaded from the program, the page runs its script in the Internet zone, not in the locked-down
  // local one: the mark of the web, which counts only when CR LF follows it at once.
  EXPECT_NE(html.find(L"\n<!-- saved from url=(0014)about:internet -->\r\n<html>"), std::wstring::npos);
}

TEST(FailedPage, InlineAddressCarriesTheDocumentExactly) {
  for (const wchar_t* html : {L"", L"<p>a b&c%d#e?f</p>", L"页面加载失败\n\t\"'", L"-._~AZaz09"}) {
    std::wstring address = HtmlDataAddress(html);
    EXPECT_TRUE(IsOwnPage(address));
    EXPECT_EQ(address.find_first_of(L" #?\"'<>&\n"), std::wstring::npos) << "nothing the address would cut or change";
    EXPECT_EQ(DecodeDataAddress(address), html);
  }
  EXPECT_EQ(HtmlDataAddress(L"-._~AZaz09"), L"data:text/html;charset=utf-8,-._~AZaz09");
  EXPECT_TRUE(IsOwnPage(L"DATA:text/plain,x"));
  EXPECT_TRUE(IsOwnPage(L"RES://C:%5Cp%5CZorvikdkmr.exe/FAILEDPAGE.HTM#http%3A%2F%2Fh%2F"));
  EXPECT_FALSE(IsOwnPage(L"http://h/data:x"));
  EXPECT_FALSE(IsOwnPage(L"http://h/res://x"));
}

// Where the program carries the page, the browser loads the resource and the page finds the
// retry address after "#"; nothing in it may end the fragment early or be read as markup.
TEST(FailedPage, ResourceAddressCarriesTheRetryAddressInItsFragment) {
  const std::wstring resource = L"res://C:%5CUsers%5C%E7%8E%A9%5CZorvikdkmr.exe/FAILEDPAGE.HTM";
  for (const wchar_t* retry : kRetryAddresses) {
    const std::wstring address = FailedPageAddress(retry, resource);
    ASSERT_EQ(address.rfind(resource + L"#", 0), 0u) << retry;
    const std::wstring fragment = address.substr(resource.size() + 1);
    EXPECT_EQ(fragment.find_first_not_of(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%"),
              std::wstring::npos)
        << fragment;
    EXPECT_EQ(PercentDecoded(fragment), retry);
    EXPECT_TRUE(IsOwnPage(address));
  }
}

TEST(FailedPage, WithoutTheResourceTheAddressIsTheInlinePage) {
  for (const wchar_t* retry : kRetryAddresses) {
    const std::wstring address = FailedPageAddress(retry, std::nullopt);
    EXPECT_EQ(DecodeDataAddress(address), FailedPageHtml(retry)) << retry;
  }
  // Programs built here carry no HTML resources: the platform's choice is the inline page.
  EXPECT_EQ(FailedPageAddress(kRetryAddresses[0]), FailedPageAddress(kRetryAddresses[0], std::nullopt));
}

}  // namespace
