// The game window opened and closed a thousand times while every worker it owns runs: the
// clear-cache spinner and its cleaner, and the activation button's animation. Run under
// ThreadSanitizer in CI; no worker may touch a window that is gone, nor race with its thread.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game_fixture.h"
#include "game_workers/worker_fixture.h"

using namespace platform;

namespace {

TEST(GameWindowLifetime, OpenAndCloseAThousandTimesWhileEveryWorkerRuns) {
  headless::HeadlessBackend& desk = headless::Install({1920, 1080}, {0, 0, 1920, 1040});
  headless::InstallBrowserBackend();
  StandInLauncher host;
  host.state.gameUrl = kGameUrl;
  host.state.accountBound = 0;  // the activation button is animated

  std::atomic<int> reports{0};
  const game_workers::CacheCleanerSteps steps = QuickCleanerSteps(reports);

  constexpr int kRounds = 1000;
  int spun = 0;
  for (int round = 0; round < kRounds; ++round) {
    auto* game = new CSlignGame(host, steps);
    const HWND h = game->GetSafeHwnd();
    ASSERT_TRUE(IsWindow(h));
    host.held = h;
    game->ShowWindow(SW_SHOW);
    // The clear-cache button clicked: the cleaner and the spinner start.
    const RECT button = game->Layout().clearCache;
    const LPARAM at = MAKELPARAM(button.left + 30, button.top + 5);
    game->SendMessage(WM_MOUSEMOVE, 0, at);
    game->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    game->SendMessage(WM_LBUTTONUP, 0, at);
    // 150 ms on: the animation starts drawing.
    desk.AdvanceTime(150);
    if (round % 10 == 0) {
      // Every tenth round waits until the spinner has reached the screen.
      if (PumpUntil(desk, [&] { return desk.PixelAt(h, button.left + 4 + 8, button.top + 4 + 8) != 0; }, 2000)) ++spun;
    } else if (round % 3 != 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(40 * (round % 7)));
    }
    desk.Pump();
    if (round % 2 == 0) {
      // As the launcher closes it.
      host.held = nullptr;
      game->SendMessage(WM_CLOSE);
      delete game;
    } else {
      // Closed from the desktop: the launcher is told and forgets it, then deletes it.
      game->SendMessage(WM_CLOSE);
      host.held = nullptr;
      delete game;
    }
    desk.Pump();
  }
  // Every clearing finishes by itself and reports once, with its window long gone.
  EXPECT_TRUE(PumpUntil(desk, [&] { return reports == kRounds; }, 20000));
  EXPECT_EQ(reports.load(), kRounds);
  EXPECT_EQ(spun, kRounds / 10);
}

}  // namespace
