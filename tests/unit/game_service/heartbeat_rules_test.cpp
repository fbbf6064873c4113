#include <gtest/gtest.h>

#include <string>

#include "game/service/heartbeat_rules.h"

using namespace game_service;

namespace {

struct AddressCase {
  std::string host, user, game, server;
  std::string expected;
};

TEST(HeartbeatAddress, ComposesThePathWithEscapedValues) {
  const AddressCase cases[] = {
      // Ordinary values reach the server unchanged.
      {"127.0.0.1:18080", "10001", "dkmr", "7",
       "http://127.0.0.1:18080/?m=game&c=heartbeat&userid=10001&g_id=dkmr&f_id=7&type=cs"},
      {"www.example.test", "Player_1.a-b~", "g", "s",
       "http://www.example.test/?m=game&c=heartbeat&userid=Player_1.a-b~&g_id=g&f_id=s&type=cs"},
      // Empty values stay empty.
      {"h", "", "", "", "http://h/?m=game&c=heartbeat&userid=&g_id=&f_id=&type=cs"},
      // A value cannot add keys, end the query or break the request line.
      {"h", "7&type=x", "a#b", "c d", "http://h/?m=game&c=heartbeat&userid=7%26type%3Dx&g_id=a%23b&f_id=c%20d&type=cs"},
      {"h", std::string("a\r\nb\0c", 6), "\x7f", "%", "http://h/?m=game&c=heartbeat&userid=a%0D%0Ab%00c&g_id=%7F&f_id=%25&type=cs"},
      // Code-page 936 bytes go out as they are, escaped.
      {"h", "\xCD\xE6\xBC\xD2", "g", "s", "http://h/?m=game&c=heartbeat&userid=%CD%E6%BC%D2&g_id=g&f_id=s&type=cs"},
  };
  for (const AddressCase& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(ComposeHeartbeatAddress(c.host, c.user, c.game, c.server), c.expected);
  }
}

TEST(HeartbeatAddress, LongValuesAreKeptWhole) {
  // Far beyond 119 characters: nothing is cut and nothing spills over.
  const std::string user(300, 'u'), game(200, 'g'), server(150, '9');
  const std::string url = ComposeHeartbeatAddress("127.0.0.1:18080", user, game, server);
  EXPECT_EQ(url, "http://127.0.0.1:18080/?m=game&c=heartbeat&userid=" + user + "&g_id=" + game + "&f_id=" + server +
                     "&type=cs");
  const std::string host(200, 'h');
  EXPECT_EQ(ComposeHeartbeatAddress(host, "1", "2", "3"), "http://" + host + "/?m=game&c=heartbeat&userid=1&g_id=2&f_id=3&type=cs");
}

TEST(HeartbeatAnswer, GoesOnWhileAnswersHoldAOne) {
  const struct {
    const wchar_t* answer;
    bool goesOn;
  } cases[] = {
      {L"1", true},       {L"ok 1", true}, {L"{\"code\":10}", true}, {L"0001", true},
      {L"", false},       {L"0", false},   {L"ok", false},         {L"２", false},
      {L"\uFF11", false},  // a full-width one is not "1"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.answer);
    EXPECT_EQ(HeartbeatGoesOn(c.answer), c.goesOn);
  }
}

}  // namespace
