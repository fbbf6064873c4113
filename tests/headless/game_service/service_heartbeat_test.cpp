// The heartbeat against the stand-in site: what it sends, how long it goes on.
#include "service_fixture.h"

using namespace platform;

namespace {

using ServiceHeartbeat = ServiceWindow;

TEST_F(ServiceHeartbeat, SendsTheFieldsAndEndsOnAnAnswerWithoutAOne) {
  OpenWith(FAKE_SVC_READY);
  // Only four fields; field 1 holds a space, an '&' and an '=' that would split a form query.
  game->StartCustomerService(L"x|u 1&type=x|dkmr|7|");
  ASSERT_TRUE(WaitFor([&] { return site->HeartbeatCount() >= 3; }));
  const std::string first = site->site.Heartbeats()[0];
  // The value arrives whole; it added no key.
  EXPECT_NE(first.find("\"userid\":\"u 1&type=x\""), std::string::npos) << first;
  EXPECT_NE(first.find("\"g_id\":\"dkmr\""), std::string::npos) << first;
  EXPECT_NE(first.find("\"f_id\":\"7\""), std::string::npos) << first;
  EXPECT_FALSE(game->HeartbeatNow()->Finished());

  // The test route sets what the site answers to later heartbeats; an answer of 0 ends the worker.
  ASSERT_EQ(site->Get("/test/heartbeat?answer=0"), "0");
  ASSERT_TRUE(WaitFor([&] { return game->HeartbeatNow()->Finished(); }));
  const std::size_t beats = site->HeartbeatCount();
  // Answering 1 again after the end must not bring it back, as the unchanged count after six
  // periods shows.
  ASSERT_EQ(site->Get("/test/heartbeat?answer=1"), "1");
  PumpFor(*desk, 6 * kTestHeartbeatMs);
  EXPECT_EQ(site->HeartbeatCount(), beats);
}

TEST_F(ServiceHeartbeat, AnUnreachableHostEndsIt) {
  host.state.maximized = 1;
  game_service::ServiceSetup setup = Setup(FAKE_SVC_READY);
  // Nothing answers on that port, so the first heartbeat fails, and the test expects the worker to
  // finish.
  setup.heartbeatHost = "127.0.0.1:1";
  game = new ProbeGame(host, game_workers::CacheCleanerSteps::Platform(), setup);
  h = game->GetSafeHwnd();
  game->ShowWindow(SW_SHOW);
  game->StartCustomerService(kRequest);
  EXPECT_TRUE(WaitFor([&] { return game->HeartbeatNow()->Finished(); }));
}

TEST_F(ServiceHeartbeat, ClosingTheWindowEndsItAtOnceDespiteTheLongWait) {
  game_service::ServiceSetup setup = Setup(FAKE_SVC_READY);
  // A ten-minute period: finishing within 2 s shows the close cuts the wait short and does not
  // wait it out.
  setup.heartbeatPeriodMs = 600000;
  game = new ProbeGame(host, game_workers::CacheCleanerSteps::Platform(), setup);
  h = game->GetSafeHwnd();
  game->ShowWindow(SW_SHOW);
  game->StartCustomerService(kRequest);
  // After the first beat the worker is sitting in its long wait.
  ASSERT_TRUE(WaitFor([&] { return site->HeartbeatCount() >= 1; }));
  const game_service::Heartbeat* beat = game->HeartbeatNow();
  EXPECT_FALSE(beat->Finished());
  game->SendMessage(WM_CLOSE);
  EXPECT_TRUE(WaitFor([&] { return beat->Finished(); }, 2000));
}

}  // namespace
