// The game window opened and closed many times while its customer service runs: a module thread
// calling back every millisecond, the blinking worker and the heartbeat. Run under
// ThreadSanitizer in CI; nothing may touch a window that is gone, nor race with its thread.
#include "service_fixture.h"

using namespace platform;

namespace {

using ServiceLifetime = ServiceWindow;

TEST_F(ServiceLifetime, OpenAndCloseWhileNewsBlinkAndHeartbeatRun) {
  FakeModule module(FAKE_SVC_READY);
  ASSERT_TRUE(module.Loaded());
  module.Pulse(true);
  constexpr int kRounds = 150;
  int blinked = 0;
  for (int round = 0; round < kRounds; ++round) {
    game_service::ServiceSetup setup = Setup(FAKE_SVC_READY);
    setup.heartbeatPeriodMs = 2;
    auto* g = new ProbeGame(host, game_workers::CacheCleanerSteps::Platform(), setup);
    const HWND hw = g->GetSafeHwnd();
    ASSERT_TRUE(IsWindow(hw));
    host.held = hw;
    g->ShowWindow(SW_SHOW);
    g->StartCustomerService(kRequest);
    if (round % 5 == 0) {
      // Every fifth round waits until the blinking worker runs and the chat window exists.
      if (PumpUntil(*desk, [&] { return g->BlinkNow()->Started() > 0 && g->ChatWindow() != nullptr; }, 3000)) ++blinked;
    } else {
      for (int i = 0; i < round % 4; ++i) {
        desk->Pump();
        std::this_thread::sleep_for(std::chrono::microseconds(300 * (round % 7)));
      }
    }
    if (round % 3 == 0) PostMessage(hw, WM_SERVICE_CLOSE, 0, 0);
    desk->Pump();
    host.held = nullptr;
    g->SendMessage(WM_CLOSE);
    delete g;
    desk->Pump();
  }
  module.Pulse(false);
  PumpFor(*desk, 50);
  EXPECT_EQ(blinked, kRounds / 5);
  EXPECT_GT(site->HeartbeatCount(), 0u);
}

}  // namespace
