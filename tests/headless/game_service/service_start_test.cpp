// The customer-service start: which requests start it, what the module gets, where the service
// button goes and what the player is told when the module falls short.
#include "service_fixture.h"

#include "game/caption_layout.h"
#include "platform/draw.h"

using namespace platform;

namespace {

using ServiceStart = ServiceWindow;

TEST_F(ServiceStart, RequestsWithoutABarStartNothing) {
  FakeModule module(FAKE_SVC_READY);
  ASSERT_TRUE(module.Loaded());
  OpenWith(FAKE_SVC_READY);
  // Empty text, a query string and plain words: none of them holds a '|'.
  for (const wchar_t* request : {L"", L"uid=7&g=dkmr&type=cs", L"no bar"}) {
    module.Reset();
    game->StartCustomerService(request);
    desk->Pump();
    EXPECT_EQ(module.Calls(), "") << "request " << WideToUtf8(request);
    EXPECT_FALSE(game->ServiceFieldsNow().has_value());
    EXPECT_EQ(game->HeartbeatNow(), nullptr);
  }
  // Even a size change places no button, unlike a start with a module that falls short.
  desk->UserResize(h, SizeEdge::Right, POINT{1500, 500});
  EXPECT_TRUE(game->Layout().service.IsEmpty());
  PumpFor(*desk, 150);
  // 150 ms is five test periods of 30 ms with no beat.
  EXPECT_EQ(site->HeartbeatCount(), 0u);
}

TEST_F(ServiceStart, ReadyModuleGetsTheFieldsInItsOrderAndTheButtonShowsAtOnce) {
  FakeModule module(FAKE_SVC_READY);
  // The module stays loaded from earlier tests, so its log is emptied before this window's calls.
  module.Reset();
  OpenWith(FAKE_SVC_READY);
  auto service = Image::FromResource(160);
  ASSERT_TRUE(service);

  game->StartCustomerService(kRequest);
  desk->Pump();
  // init: host, account, channel, fields 1, 4, 2, 5, 3, 6, "cs"; then the callback is registered.
  EXPECT_EQ(module.Calls(), "init(" + site->Host() + ",70722519,VIPkefu,10001,f4,dkmr,f5,7,f6,cs)\nongetlok\n");
  const RECT expected = ServiceRect(game->Width(), false);
  EXPECT_EQ(game->Layout().service, expected);
  // The caption's drag area stops 5 pixels short of the button.
  EXPECT_EQ(game->Layout().drag.right, expected.left - 5);
  // The button is painted (image 160, its first 75 x 22).
  EXPECT_EQ(desk->PixelAt(h, expected.left + 37, expected.top + 11), service->Pixel(37, 11));
  // The button does not blink until news arrives.
  EXPECT_EQ(game->ServiceFlags().blinkActive.load(), 0);
  // Field 0 is the player's name in code page 936.
  EXPECT_EQ((*game->ServiceFieldsNow())[0], "\xCD\xE6\xBC\xD2");
}

// With fewer values than the seven-field form, only field 0 is kept: "beta" reaches neither "init"
// nor the heartbeat.
TEST_F(ServiceStart, TwoValuesGiveEmptyFieldsAndTheModuleIsCalledAllTheSame) {
  FakeModule module(FAKE_SVC_READY);
  module.Reset();
  OpenWith(FAKE_SVC_READY);
  game->StartCustomerService(L"alpha|beta");
  desk->Pump();
  EXPECT_EQ(module.Calls(), "init(" + site->Host() + ",70722519,VIPkefu,,,,,,,cs)\nongetlok\n");
  EXPECT_EQ((*game->ServiceFieldsNow())[0], "alpha");
  ASSERT_TRUE(WaitFor([&] { return site->HeartbeatCount() >= 1; }));
  EXPECT_NE(site->site.Heartbeats()[0].find("\"userid\":\"\""), std::string::npos);
}

struct StartCase {
  const char* name;
  std::string module;
  // Whether the service button has its rectangle right after the start, before any size change.
  bool placedAtOnce;
  const wchar_t* message;  // the message box the start shows, or null
  // Whether "ongetlok" shows in the module's log.
  bool registersCallback;
};

TEST_F(ServiceStart, ModulesThatFallShortStillRunTheHeartbeatAndPlaceTheButtonOnTheNextSizeChange) {
  const StartCase cases[] = {
      {"ready", FAKE_SVC_READY, true, nullptr, true},
      {"not ready", FAKE_SVC_NOT_READY, false, nullptr, false},
      {"no ongetlok", FAKE_SVC_NO_ONGETLOK, true, L"DLL函数寻找失败!", false},
      {"no init", FAKE_SVC_NO_INIT, false, nullptr, false},
      {"missing", std::string(FAKE_SVC_READY) + ".absent", false, nullptr, false},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a closed window and no message boxes, so what it checks is its own.
    Close();
    desk->messageBoxes.clear();
    // The site outlives the cases, so each one checks only for beats after this count.
    const std::size_t beats = site->HeartbeatCount();
    // Not maximized, so the resize below changes the size.
    OpenWith(c.module, false);
    // For the "missing" case nothing loads, and the checks of the module's log are skipped.
    FakeModule module(c.module.c_str());
    if (module.Loaded()) module.Reset();

    game->StartCustomerService(kRequest);
    desk->Pump();
    EXPECT_EQ(!game->Layout().service.IsEmpty(), c.placedAtOnce);
    EXPECT_EQ(MessageTexts(), c.message ? std::vector<std::wstring>{c.message} : std::vector<std::wstring>{});
    if (module.Loaded()) {
      EXPECT_EQ(module.Calls().find("ongetlok") != std::string::npos, c.registersCallback);
    }
    // The heartbeat runs whatever the module did.
    EXPECT_TRUE(WaitFor([&] { return site->HeartbeatCount() > beats; }));

    // The next size change places the button.
    desk->UserResize(h, SizeEdge::Right, POINT{1400, 500});
    desk->Pump();
    // The button's place is the same however far the start got.
    EXPECT_EQ(game->Layout().service, ServiceRect(game->Width(), false));
  }
}

TEST_F(ServiceStart, WithoutTheModuleThePressSaysTheFunctionIsMissingAndNothingMore) {
  // The application's name becomes the message box's caption.
  CWinApp app;
  app.m_pszAppName = L"Zorvikdkmr";
  OpenWith(std::string(FAKE_SVC_READY) + ".absent", false);
  game->StartCustomerService(kRequest);
  desk->Pump();
  ASSERT_TRUE(game->Layout().service.IsEmpty());
  desk->UserResize(h, SizeEdge::Right, POINT{1400, 500});
  desk->Pump();
  ASSERT_FALSE(game->Layout().service.IsEmpty());

  PressService();
  ASSERT_EQ(desk->messageBoxes.size(), 1u);
  EXPECT_EQ(desk->messageBoxes[0].text, L"DLL函数寻找失败！");
  EXPECT_EQ(desk->messageBoxes[0].caption, L"Zorvikdkmr");
  PumpFor(*desk, 100);
  EXPECT_EQ(game->ChatWindow(), nullptr);
  EXPECT_EQ(game->ServiceFlags().linkRequested.load(), 0);
  // Still one box after 100 ms: the press stops at the message, with no chat window and no request
  // for the page.
  EXPECT_EQ(desk->messageBoxes.size(), 1u);
}

TEST_F(ServiceStart, ANewStartReplacesTheFieldsAndCallsInitAgain) {
  FakeModule module(FAKE_SVC_READY);
  module.Reset();
  OpenWith(FAKE_SVC_READY);
  game->StartCustomerService(kRequest);
  // Fields 4 to 6 are empty here, so the second "init" gets them empty.
  game->StartCustomerService(L"b|20002|dkmr|9|");
  desk->Pump();
  EXPECT_EQ(module.Calls(), "init(" + site->Host() + ",70722519,VIPkefu,10001,f4,dkmr,f5,7,f6,cs)\nongetlok\n" +
                                "init(" + site->Host() + ",70722519,VIPkefu,20002,,dkmr,,9,,cs)\nongetlok\n");
  // Only the newest request's heartbeat goes on.
  ASSERT_TRUE(WaitFor([&] { return site->HeartbeatCount() >= 4; }));
  // With both starts done, the newest beat carries the second request's field 1.
  const auto beats = site->site.Heartbeats();
  EXPECT_NE(beats.back().find("\"userid\":\"20002\""), std::string::npos);
}

}  // namespace
