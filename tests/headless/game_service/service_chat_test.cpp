// The module's news, the service button's press and the chat window (messages 1226 to 1228).
#include "service_fixture.h"
#include "support/web_address_cases.h"

using namespace platform;

namespace {

using ServiceChat = ServiceWindow;

// Ends in a character outside ASCII, so comparing ChatPage() with Utf8ToWide(kPage) shows that the
// page from "setlnk" is read as UTF-8.
const char kPage[] = "http://127.0.0.1:1/kefu/chat/?uid=10001&t=\xE5\x92\xA8";  // UTF-8 "咨"
const std::string kPrefix = "\xD7\xC9\xD1\xAF\x2D";
// The fake logs each call as "name(arguments)" plus a newline, with null arguments as "(null)";
// 70722519 and VIPkefu are the account and channel that "init" also gets, and 10001 is field 1 of
// kRequest.
const std::string kSetAcc = "setacc(70722519,VIPkefu," + kPrefix + ",10001)\n";
// The third argument is field 0 in the bytes ServiceFieldsNow() holds for it.
const std::string kSetLnk = "setlnk(70722519,VIPkefu,\xCD\xE6\xBC\xD2," + kPrefix + ",10001)\n";

TEST_F(ServiceChat, NewsWithoutAChatWindowCreatesItHiddenAndThePressShowsItWithoutAsking) {
  FakeModule module(FAKE_SVC_READY);
  OpenWith(FAKE_SVC_READY);
  game->StartCustomerService(kRequest);
  desk->Pump();
  // Clears the log of "init" and "ongetlok", so Calls() holds only what the news brings, and sets
  // the page "setlnk" returns.
  module.Reset(kPage);

  EXPECT_NE(module.Fire("http://127.0.0.1:1/news"), 0);  // posted
  // The chat window is made off this thread, so the test pumps until it appears.
  ASSERT_TRUE(WaitFor([&] { return game->ChatWindow() != nullptr; }));
  EXPECT_EQ(game->ServiceFlags().blinkActive.load(), 1);
  EXPECT_EQ(game->ServiceFlags().linkRequested.load(), 1);
  // The blinking worker asked for the chat page (prefix in code page 936, field 0 and field 1).
  EXPECT_EQ(module.Calls(), kSetAcc + kSetLnk);
  EXPECT_EQ(game->ChatPage(), Utf8ToWide(kPage));
  EXPECT_FALSE(game->ChatWindow()->IsWindowVisible());

  // No page given: the log is emptied and kPage stays.
  module.Reset();
  PressService();
  EXPECT_TRUE(game->ChatWindow()->IsWindowVisible());
  // With a chat window already there, the press only shows it; the module is not called again.
  EXPECT_EQ(module.Calls(), "");
}

// PressService pumps once, and here that is enough for the module calls and the new chat window,
// with no waiting.
TEST_F(ServiceChat, APressWithoutAChatWindowAsksTheModuleAndOpensIt) {
  FakeModule module(FAKE_SVC_READY);
  OpenWith(FAKE_SVC_READY);
  game->StartCustomerService(kRequest);
  desk->Pump();
  module.Reset(kPage);
  PressService();
  EXPECT_EQ(module.Calls(), kSetAcc + kSetLnk);
  ASSERT_NE(game->ChatWindow(), nullptr);
  EXPECT_EQ(game->ChatPage(), Utf8ToWide(kPage));
  EXPECT_EQ(game->ServiceFlags().linkRequested.load(), 1);
}

TEST_F(ServiceChat, TheChatOpensOnlyOnAWebPageFromTheModule) {
  FakeModule module(FAKE_SVC_READY);
  OpenWith(FAKE_SVC_READY);
  game->StartCustomerService(kRequest);
  desk->Pump();
  // The module keeps its page for the tests after this one: a web page again, whatever happens.
  struct WebPageAfter {
    const FakeModule& module;
    // Runs even when an ASSERT inside the loop returns early.
    ~WebPageAfter() { module.Reset(kPage); }
  } webPageAfter{module};
  for (const WebAddressCase& c : WebAddressCases()) {
    SCOPED_TRACE(testing::PrintToString(c.address));
    const std::string page = WideToUtf8(c.address);
    // From "setlnk", on a press.
    module.Reset(page.c_str());
    PressService();
    EXPECT_EQ(module.Calls(), kSetAcc + kSetLnk);
    // c.web says whether the address counts as a web page; other pages from the module open no
    // chat window.
    EXPECT_EQ(game->ChatWindow() != nullptr, c.web);
    if (CVipmsgWnd* chat = game->ChatWindow()) {
      // The browser is sent once, to the address exactly as the module gave it.
      EXPECT_EQ(headless::Browser(chat->m_hWnd)->Navigations(), std::vector<std::wstring>{c.address});
    }
    // Closing between cases makes the next press go through the module again; the ASSERT stops the
    // loop if it did not.
    PostMessage(h, WM_SERVICE_CLOSE, 0, 0);
    desk->Pump();
    ASSERT_EQ(game->ChatWindow(), nullptr);
  }
}

TEST_F(ServiceChat, NewsWithoutSetaccSaysSoAndStillBlinks) {
  FakeModule module(FAKE_SVC_NO_SETACC);
  OpenWith(FAKE_SVC_NO_SETACC);
  game->StartCustomerService(kRequest);
  desk->Pump();
  module.Reset(kPage);
  // Any text counts as news; the callback does not need a chat page.
  module.Fire(kPage);
  ASSERT_TRUE(WaitFor([&] { return !desk->messageBoxes.empty(); }));
  EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"DLL函数寻找失败！"});
  EXPECT_EQ(game->ServiceFlags().blinkActive.load(), 1);
  PumpFor(*desk, 100);
  EXPECT_EQ(game->ChatWindow(), nullptr);
  // A missing "setacc" also keeps "setlnk" from being called: the log stays empty after the Reset.
  EXPECT_EQ(module.Calls(), "");
}

TEST_F(ServiceChat, ClosingTheChatStopsBlinkAndHeartbeatForGood) {
  FakeModule module(FAKE_SVC_READY);
  OpenWith(FAKE_SVC_READY);
  game->StartCustomerService(kRequest);
  desk->Pump();
  module.Fire(kPage);
  // Two beats show that the heartbeat repeats, not just starts.
  ASSERT_TRUE(WaitFor([&] { return game->ChatWindow() != nullptr && site->HeartbeatCount() >= 2; }));

  PostMessage(h, WM_SERVICE_CLOSE, 0, 0);
  desk->Pump();
  EXPECT_EQ(game->ChatWindow(), nullptr);
  EXPECT_EQ(game->ServiceFlags().blinkActive.load(), 0);
  EXPECT_EQ(game->ServiceFlags().linkRequested.load(), 0);
  // The count is taken only after the heartbeat worker has finished, so a later change can only
  // come from a new one.
  ASSERT_TRUE(WaitFor([&] { return game->HeartbeatNow()->Finished(); }));
  const std::size_t beats = site->HeartbeatCount();

  // The button stays; a press opens a new chat through the module.
  EXPECT_FALSE(game->Layout().service.IsEmpty());
  module.Reset(kPage);
  PressService();
  EXPECT_EQ(module.Calls(), kSetAcc + kSetLnk);
  EXPECT_NE(game->ChatWindow(), nullptr);
  // Neither that nor a new request brings the heartbeat back.
  game->StartCustomerService(kRequest);
  ASSERT_TRUE(WaitFor([&] { return game->HeartbeatNow()->Finished(); }));
  // Six periods, long enough for several beats if anything started it again.
  PumpFor(*desk, 6 * kTestHeartbeatMs);
  EXPECT_EQ(site->HeartbeatCount(), beats);
}

TEST_F(ServiceChat, NewsWhileNoGameWindowExistsGoesNowhere) {
  FakeModule module(FAKE_SVC_READY);
  OpenWith(FAKE_SVC_READY);
  game->StartCustomerService(kRequest);
  desk->Pump();
  Close();
  // 0, not the -1 of a module without a callback: the callback stays registered and answers that
  // nothing was posted.
  EXPECT_EQ(module.Fire(kPage), 0);
  desk->Pump();
}

}  // namespace
