// Starting and stopping the workers a thousand times while their window goes away: run under
// ThreadSanitizer in CI. Every worker must leave the window alone once it has been stopped, and
// nothing may race with the window's own thread.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "game/workers/activation_animation.h"
#include "game/workers/cache_cleaner.h"
#include "game/workers/worker_rules.h"
#include "worker_fixture.h"

using namespace platform;
using namespace game_workers;

namespace {

// The workers as the game window owns them: made once the window exists, stopped when it closes.
class GameLike : public PaintLog {
 public:
  GameLike(std::shared_ptr<const Image> spinner, std::shared_ptr<const Image> strip, CacheCleanerSteps steps,
           int& bound)
      : spinner_(std::move(spinner)), strip_(std::move(strip)), steps_(std::move(steps)), bound_(bound) {}
  std::unique_ptr<CacheCleaning> cleaning;
  std::unique_ptr<ActivationAnimation> animation;
  std::shared_ptr<SharedRect> activationRect = std::make_shared<SharedRect>(RECT{768, 9, 904, 31});

  int OnCreate() override {
    cleaning = std::make_unique<CacheCleaning>(m_hWnd, spinner_, steps_);
    cleaning->SetButtonRect(RECT{1059, 9, 1134, 31});
    animation = std::make_unique<ActivationAnimation>(*this, strip_, activationRect, [this] { return bound_ != 0; });
    return 0;
  }
  void OnTimer(UINT_PTR id) override {
    if (!animation->OnTimer(id)) CWnd::OnTimer(id);
  }
  // Closing: the workers are cut off first, then the window goes.
  void OnClose() override {
    cleaning->Stop();
    animation->Stop();
    CWnd::OnClose();
  }

 private:
  std::shared_ptr<const Image> spinner_, strip_;
  CacheCleanerSteps steps_;
  int& bound_;
};

TEST(WorkersStress, StartAndStopAThousandTimesWhileTheWindowIsDestroyed) {
  headless::HeadlessBackend& desk = headless::Install();
  std::shared_ptr<const Image> spinner(Image::FromResource(158));
  std::shared_ptr<const Image> strip(Image::FromResource(142));
  ASSERT_TRUE(spinner && strip);
  std::atomic<int> reports{0};
  const CacheCleanerSteps steps = QuickCleanerSteps(reports);
  int bound = 0;

  constexpr int kRounds = 1000;
  int drawnRounds = 0;
  for (int round = 0; round < kRounds; ++round) {
    auto game = std::make_unique<GameLike>(spinner, strip, steps, bound);
    ASSERT_TRUE(game->CreateEx(0, L"game", WS_POPUP | WS_VISIBLE, RECT{0, 0, 1300, 820}, nullptr));
    ASSERT_TRUE(game->cleaning->Start());
    game->animation->Arm();
    desk.AdvanceTime(kActivationStartDelayMs);
    ASSERT_TRUE(game->animation->Started());
    // Let the workers get going for a varying moment: sometimes not at all, sometimes a little,
    // every tenth round until they have drawn.
    if (round % 10 == 0) {
      if (PumpUntil(desk, [&] { return desk.PixelAt(game->m_hWnd, 1063 + 8, 13 + 8) != 0; }, 2000)) ++drawnRounds;
    } else if (round % 3 != 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(50 * (round % 7)));
    }
    desk.Pump();
    bound = round % 5 == 0;
    switch (round % 3) {
      case 0:  // closed as the launcher closes it, then deleted
        game->SendMessage(WM_CLOSE);
        game.reset();
        break;
      case 1:  // deleted with its window still up: the workers stop in the members' destructors
        game.reset();
        break;
      case 2:  // the window goes first, the object (and with it the workers' stop) a moment later
        game->DestroyWindow();
        desk.Pump();
        game.reset();
        break;
    }
    desk.Pump();
  }
  // Every clearing finishes by itself and reports once.
  EXPECT_TRUE(PumpUntil(desk, [&] { return reports == kRounds; }, 20000));
  EXPECT_EQ(reports.load(), kRounds);
  // The workers really ran against the windows (the spinner reached the screen).
  EXPECT_EQ(drawnRounds, kRounds / 10);
}

}  // namespace
