// The activation button's animation on the headless desktop.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "game/workers/activation_animation.h"
#include "game/workers/worker_rules.h"
#include "worker_fixture.h"

using namespace platform;
using game_workers::ActivationAnimation;
using game_workers::SharedRect;

namespace {

constexpr RECT kActivation{768, 9, 904, 31};  // at W = 1300

// The window hands its timers to the animation first, as the game window does.
class AnimatedWindow : public PaintLog {
 public:
  ActivationAnimation* animation = nullptr;
  std::vector<UINT_PTR> ownTimers;
  void OnTimer(UINT_PTR id) override {
    if (animation && animation->OnTimer(id)) return;
    ownTimers.push_back(id);
  }
};

class ActivationButton : public ::testing::Test {
 protected:
  void SetUp() override {
    desk = &headless::Install();
    window = std::make_unique<AnimatedWindow>();
    ASSERT_TRUE(window->CreateEx(0, L"game", WS_POPUP, RECT{0, 0, 1300, 820}, nullptr));
    frames = std::shared_ptr<const Image>(Image::FromResource(142));
    ASSERT_NE(frames, nullptr);
    ui = std::this_thread::get_id();
  }
  void TearDown() override {
    if (window) window->animation = nullptr;
    animation.reset();
    window.reset();
  }
  void Make(std::shared_ptr<const Image> strip) {
    animation = std::make_unique<ActivationAnimation>(*window, std::move(strip), rect, [this] {
      // Read on the user-interface thread only, and never after the window stopped the worker.
      if (std::this_thread::get_id() != ui) ++offThreadReads;
      if (stopped) ++readsAfterStop;
      ++reads;
      return bound;
    });
    window->animation = animation.get();
  }
  void StartShown() {
    window->ShowWindow(SW_SHOW);
    animation->Arm();
    desk->AdvanceTime(game_workers::kActivationStartDelayMs);
    ASSERT_TRUE(animation->Started());
  }
  bool FrameShown() {
    return ShowsAFrame(*desk, window->m_hWnd, kActivation.left + 68, kActivation.top + 11, *frames, 68, 11, 9, 0, 22);
  }

  headless::HeadlessBackend* desk = nullptr;
  std::unique_ptr<AnimatedWindow> window;
  std::shared_ptr<const Image> frames;
  std::shared_ptr<SharedRect> rect = std::make_shared<SharedRect>(kActivation);
  std::unique_ptr<ActivationAnimation> animation;
  std::thread::id ui;
  bool bound = false;
  bool stopped = false;
  int reads = 0, offThreadReads = 0, readsAfterStop = 0;
};

TEST_F(ActivationButton, StartWaitsForTheWindowToShowWithoutHoldingTheThread) {
  Make(frames);
  animation->Arm();
  desk->AdvanceTime(game_workers::kActivationStartDelayMs - 1);
  EXPECT_FALSE(animation->Started());
  // Due, but the window is hidden: each look returns at once and another follows 50 ms later.
  desk->AdvanceTime(1);
  EXPECT_FALSE(animation->Started());
  for (int i = 0; i < 5; ++i) {
    desk->AdvanceTime(game_workers::kVisibilityPollMs);
    EXPECT_FALSE(animation->Started());
  }
  window->ShowWindow(SW_SHOW);
  desk->AdvanceTime(game_workers::kVisibilityPollMs - 1);
  EXPECT_FALSE(animation->Started());
  desk->AdvanceTime(1);
  EXPECT_TRUE(animation->Started());
  // Started once: no timer is left, and other timers stay the window's own.
  desk->AdvanceTime(1000);
  window->SetTimer(1002, 10);
  desk->AdvanceTime(10);
  EXPECT_EQ(window->ownTimers, std::vector<UINT_PTR>{1002});
}

TEST_F(ActivationButton, CyclesUntilTheAccountIsBoundThenTheButtonGoes) {
  Make(frames);
  StartShown();
  ASSERT_TRUE(PumpUntil(*desk, [&] { return FrameShown(); }));
  // A whole cycle passes without the account bound: the animation asks and goes on.
  ASSERT_TRUE(PumpUntil(*desk, [&] { return reads >= 1; }));
  EXPECT_EQ(rect->Get(), kActivation);
  window->painted.clear();
  bound = true;
  ASSERT_TRUE(PumpUntil(*desk, [&] { return rect->Get() == game_workers::kNoActivationRect; }));
  desk->Pump();
  EXPECT_TRUE(window->Painted(RECT{0, 0, 1300, 40}));
  EXPECT_EQ(offThreadReads, 0);
}

TEST_F(ActivationButton, FramesFollowTheRectangleTheWindowLaysOut) {
  Make(frames);
  StartShown();
  ASSERT_TRUE(PumpUntil(*desk, [&] { return FrameShown(); }));
  // The window grows by 100 pixels: the button moves right with it.
  const RECT moved{kActivation.left + 100, kActivation.top, kActivation.right + 100, kActivation.bottom};
  rect->Set(moved);
  EXPECT_TRUE(PumpUntil(*desk, [&] {
    return ShowsAFrame(*desk, window->m_hWnd, moved.right - 2, moved.top + 11, *frames, 134, 11, 9, 0, 22);
  }));
}

TEST_F(ActivationButton, StopEndsTheWorkerWithoutTouchingTheWindow) {
  Make(frames);
  StartShown();
  ASSERT_TRUE(PumpUntil(*desk, [&] { return FrameShown(); }));
  animation->Stop();
  stopped = true;
  desk->Pump();
  const int presents = desk->View(window->m_hWnd)->presents;
  window->painted.clear();
  bound = true;
  PumpFor(*desk, 1600);  // more than a whole cycle
  EXPECT_EQ(desk->View(window->m_hWnd)->presents, presents);
  EXPECT_TRUE(window->painted.empty());
  EXPECT_EQ(rect->Get(), kActivation);  // not emptied: the worker left without its last step
  EXPECT_EQ(readsAfterStop, 0);
}

TEST_F(ActivationButton, StopBeforeTheStartMeansNoWorkerAtAll) {
  Make(frames);
  window->ShowWindow(SW_SHOW);
  animation->Arm();
  animation->Stop();
  desk->AdvanceTime(1000);
  EXPECT_FALSE(animation->Started());
}

TEST_F(ActivationButton, WithoutItsImageTheButtonGoesAtOnce) {
  Make(nullptr);
  StartShown();
  ASSERT_TRUE(PumpUntil(*desk, [&] { return rect->Get() == game_workers::kNoActivationRect; }));
  EXPECT_EQ(reads, 0);
}

}  // namespace
