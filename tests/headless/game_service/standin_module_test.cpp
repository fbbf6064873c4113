// The stand-in module the payload carries, against the stand-in site: ready only when its host
// answers, and a message queued at the site reaches the game window as news.
#include "service_fixture.h"

using namespace platform;

namespace {

using StandInModule = ServiceWindow;

TEST_F(StandInModule, IsReadyWhenItsHostAnswersAndBringsQueuedMessages) {
  OpenWith(STANDIN_SVCCHAT);
  game->StartCustomerService(kRequest);
  desk->Pump();
  // Ready: the button shows at once.
  ASSERT_FALSE(game->Layout().service.IsEmpty());

  PumpFor(*desk, 400);
  EXPECT_EQ(game->ChatWindow(), nullptr);  // nothing queued yet
  ASSERT_EQ(site->Get("/test/service/queue?uid=10001"), "queued");
  ASSERT_TRUE(WaitFor([&] { return game->ChatWindow() != nullptr; }));
  EXPECT_FALSE(game->ChatWindow()->IsWindowVisible());
  EXPECT_EQ(game->ChatPage(), Utf8ToWide("http://" + site->Host() + "/kefu/chat/?uid=10001"));
  EXPECT_EQ(game->ServiceFlags().blinkActive.load(), 1);
  // The message was taken once.
  EXPECT_EQ(site->Get("/test/service/pending?uid=10001"), "0");
}

TEST_F(StandInModule, IsNotReadyWhenItsHostDoesNotAnswer) {
  host.state.maximized = 1;
  game_service::ServiceSetup setup = Setup(STANDIN_SVCCHAT);
  setup.serviceHost = "127.0.0.1:1";
  game = new ProbeGame(host, game_workers::CacheCleanerSteps::Platform(), setup);
  h = game->GetSafeHwnd();
  game->ShowWindow(SW_SHOW);
  game->StartCustomerService(kRequest);
  desk->Pump();
  EXPECT_TRUE(game->Layout().service.IsEmpty());
}

}  // namespace
