// The game window's title and its "client://loadgame" redirects.
#include <gtest/gtest.h>

#include "game/game_page_rules.h"
#include "platform/text.h"

namespace {

TEST(GameTitle, FormedOnlyWithAServerCaption) {
  EXPECT_EQ(GameTitle(L""), L"");
  EXPECT_EQ(GameTitle(L"双线一区"), L"ZorvikDuskmere--双线一区(F9刷新)");
  EXPECT_EQ(GameTitle(L"%s 100%"), L"ZorvikDuskmere--%s 100%(F9刷新)") << "the caption is text, not a format";
}

TEST(LoadGameTarget, TailFromTheFirstHttpAndNoLoop) {
  struct Case {
    const wchar_t* url;
    std::optional<std::wstring> target;
  };
  const Case cases[] = {
      {L"client://loadgame?url=http://g.example/play?sid=3", L"http://g.example/play?sid=3"},
      {L"about:client://loadgame/x/http://a/http://b", L"http://a/http://b"},
      {L"http://g.example/play", std::nullopt},                        // no marker
      {L"CLIENT://LOADGAME?http://g.example/", std::nullopt},          // the marker is case-sensitive
      {L"client://loadgame", std::nullopt},                            // whole URL: same event again
      {L"client://loadgame?u=https://g.example/", std::nullopt},       // no "http:": whole URL
      {L"http://g.example/?next=client://loadgame", std::nullopt},     // "http:" before the marker
      {L"http://a/?x=client://loadgame&y=http://b/", std::nullopt},    // first "http:" is before it
  };
  for (const Case& c : cases) EXPECT_EQ(LoadGameTarget(c.url), c.target) << platform::WideToUtf8(c.url);
}

}  // namespace
