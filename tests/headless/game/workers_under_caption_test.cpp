// What the game window's workers draw on its caption (the cleaning spinner, the activation
// button's frames) stays through the caption's repaints while they run.
#include <gtest/gtest.h>

#include <functional>

#include "game/workers/worker_rules.h"
#include "game_fixture.h"
#include "game_workers/worker_fixture.h"
#include "platform/draw.h"

using namespace platform;

namespace {

// The game window with its real workers; the browsers' cache clearing waits for the test.
class WorkingGame : public GameWindow {
 protected:
  void OpenWorking() {
    game_workers::CacheCleanerSteps steps = QuickCleanerSteps(reports);
    steps.clearBrowserCache = [this](std::function<void(bool)> done) { cacheCleared = std::move(done); };
    host.state.accountBound = 0;
    host.state.maximized = 0;
    game = new WorkerGame(host, std::move(steps));
    h = game->GetSafeHwnd();
    host.held = h;
    game->ShowWindow(SW_SHOW);
    desk->Pump();
  }
  void TearDown() override {
    if (cacheCleared) {
      cacheCleared(true);
      PumpUntil(*desk, [this] { return reports > 0; });
    }
    GameWindow::TearDown();
  }
  // A point of an image's frame square where every frame is opaque (so that it shows as it is,
  // whatever lies under it) and differs from `under` there.
  static bool FindOpaquePoint(const Image& frames, int width, int height, int count, bool sideBySide,
                              const std::function<ARGB(int, int)>& under, POINT* at) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        bool fits = true;
        for (int f = 0; f < count && fits; ++f) {
          const ARGB p = sideBySide ? frames.Pixel(f * width + x, y) : frames.Pixel(x, f * height + y);
          fits = (p >> 24) == 255 && p != under(x, y);
        }
        if (fits) {
          *at = POINT{x, y};
          return true;
        }
      }
    }
    return false;
  }

  // CSlignGame itself, so that the clear-cache click starts its cleaner.
  class WorkerGame : public ProbeGame {
   public:
    WorkerGame(LauncherHost& host, game_workers::CacheCleanerSteps steps) : ProbeGame(host, std::move(steps)) {}
    bool Cleaning() const override { return CSlignGame::Cleaning(); }

   protected:
    void OnClearCacheCommand() override { CSlignGame::OnClearCacheCommand(); }
  };

  std::atomic<int> reports{0};
  std::function<void(bool)> cacheCleared;
};

TEST_F(WorkingGame, SpinnerAndActivationFramesSurviveCaptionRepaints) {
  OpenWorking();
  std::unique_ptr<Image> spinner = Image::FromResource(158);
  std::unique_ptr<Image> activation = Image::FromResource(142);
  std::unique_ptr<Image> busy = Image::FromResource(135);
  ASSERT_TRUE(spinner && activation && busy);
  const CaptionLayout l = game->Layout();
  const RECT spin = game_workers::SpinnerDestination(l.clearCache);
  const RECT act = l.activation;
  ASSERT_FALSE(act.IsEmpty());
  // The clear-cache button's cleaning picture is what a repaint puts over the spinner; the
  // caption's own background what it puts over the activation button.
  POINT s, a;
  ASSERT_TRUE(FindOpaquePoint(*spinner, 16, 16, game_workers::kSpinnerFrames, true,
                              [&](int x, int y) { return busy->Pixel(spin.left - l.clearCache.left + x, spin.top - l.clearCache.top + y); }, &s));
  ASSERT_TRUE(FindOpaquePoint(*activation, act.Width(), act.Height(), game_workers::kActivationFrames, false,
                              [&](int x, int y) { return desk->PixelAt(h, act.left + x, act.top + y); }, &a));
  auto spinnerShown = [&] {
    return ShowsAFrame(*desk, h, spin.left + s.x, spin.top + s.y, *spinner, s.x, s.y, game_workers::kSpinnerFrames, 16, 0);
  };
  auto activationShown = [&] {
    return ShowsAFrame(*desk, h, act.left + a.x, act.top + a.y, *activation, a.x, a.y, game_workers::kActivationFrames,
                       0, act.Height());
  };

  desk->AdvanceTime(game_workers::kActivationStartDelayMs);
  const POINT click{l.clearCache.left + 40, l.clearCache.top + 10};
  desk->MouseMove(h, click);
  desk->LButtonDown(h, click);
  desk->LButtonUp(h, click);
  ASSERT_TRUE(game->Cleaning());
  ASSERT_TRUE(PumpUntil(*desk, [&] { return spinnerShown() && activationShown(); }));

  // Each move over the caption away from the buttons repaints their refresh rectangles.
  int spinnerKept = 0, activationKept = 0;
  for (int i = 0; i < 20; ++i) {
    desk->MouseMove(h, POINT{300 + i % 2, 20});
    spinnerKept += spinnerShown() ? 1 : 0;
    activationKept += activationShown() ? 1 : 0;
  }
  EXPECT_EQ(spinnerKept, 20);
  EXPECT_EQ(activationKept, 20);
  EXPECT_TRUE(game->Cleaning());
}

}  // namespace
