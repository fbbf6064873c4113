// The backend's loop: posts from worker threads run on the UI thread, timers fire until killed,
// the loop ends with the code it was asked to end with.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "desktop_fixture.h"
#include "win32/win32_sdk.h"

using backend_test::ProbeWnd;
using backend_test::RunFor;
using backend_test::RunUntil;

namespace {

// A private message above WM_USER; ThreadProbe handles it without logging it in `seen`.
constexpr platform::UINT kWorkerMessage = WM_USER + 40;

class ThreadProbe : public ProbeWnd {
 public:
  std::vector<platform::WPARAM> order;
  bool offThread = false;
  ::DWORD uiThread = ::GetCurrentThreadId();
  platform::LRESULT WindowProc(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override {
    if (msg == kWorkerMessage) {
      // `order` is written only by the window procedure. The RunUntil predicate on the test thread
      // reads it.
      order.push_back(wParam);
      if (::GetCurrentThreadId() != uiThread) offThread = true;
      return 0;
    }
    return ProbeWnd::WindowProc(msg, wParam, lParam);
  }
};

}  // namespace

TEST(Loop, PostsFromWorkerThreadsRunOnTheUiThreadInOrder) {
  ThreadProbe w;
  ASSERT_TRUE(w.CreateEx(0, L"posts", WS_POPUP, platform::RECT{0, 0, 10, 10}, nullptr));
  constexpr int kPerWorker = 200;
  std::atomic<int> started{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 2; ++t) {
    // `t` is captured by value. wParam is t*1000+i, and since kPerWorker is below 1000 both parts
    // can be recovered: 1042 is worker 1, message 42.
    workers.emplace_back([&, t] {
      ++started;
      for (int i = 0; i < kPerWorker; ++i) platform::PostMessage(w.m_hWnd, kWorkerMessage, t * 1000 + i, 0);
    });
  }
  const bool all = RunUntil([&] { return w.order.size() == 2 * kPerWorker; }, 5000);
  // Joining after the loop means both workers have finished posting before the checks, even when
  // RunUntil timed out.
  for (std::thread& t : workers) t.join();
  ASSERT_TRUE(all) << w.order.size() << " of " << 2 * kPerWorker << " arrived";
  EXPECT_FALSE(w.offThread);
  // Each worker's messages keep their order.
  int next[2] = {0, 0};
  for (platform::WPARAM v : w.order) {
    // Division and remainder undo the wParam packing. Each worker's indices must come 0, 1, 2…
    // even when interleaved with the other worker's.
    const int t = static_cast<int>(v / 1000), i = static_cast<int>(v % 1000);
    ASSERT_EQ(i, next[t]) << "worker " << t;
    ++next[t];
  }
  w.DestroyWindow();
}

TEST(Loop, TimersFireUntilKilledAndNotAfterTheirWindowIsGone) {
  ProbeWnd w;
  ASSERT_TRUE(w.CreateEx(0, L"timers", WS_POPUP, platform::RECT{0, 0, 10, 10}, nullptr));
  // Timer 7 runs every 30 ms and timer 8 every 200 ms, so the first four WM_TIMERs are mostly the
  // fast one.
  w.SetTimer(7, 30);
  w.SetTimer(8, 200);
  ASSERT_TRUE(RunUntil([&] { return w.Count(WM_TIMER) >= 4; }, 3000));
  int fast = 0, slow = 0;
  for (const platform::MSG& m : w.seen) {
    if (m.message != WM_TIMER) continue;
    fast += m.wParam == 7;
    slow += m.wParam == 8;
  }
  EXPECT_GE(fast, 3);
  EXPECT_LE(slow, fast);
  w.KillTimer(7);
  w.KillTimer(8);
  const int before = w.Count(WM_TIMER);
  RunFor(250);
  EXPECT_EQ(w.Count(WM_TIMER), before) << "a killed timer fired";

  // A timer of a window that is destroyed stops with it.
  ProbeWnd gone;
  ASSERT_TRUE(gone.CreateEx(0, L"gone", WS_POPUP, platform::RECT{0, 0, 10, 10}, nullptr));
  gone.SetTimer(1, 20);
  ASSERT_TRUE(RunUntil([&] { return gone.Count(WM_TIMER) > 0; }, 2000));
  gone.DestroyWindow();
  // The count is taken after DestroyWindow returns, so any later message of any kind fails the
  // check.
  const std::size_t seen = gone.seen.size();
  RunFor(150);
  EXPECT_EQ(gone.seen.size(), seen);
  w.DestroyWindow();
}

TEST(Loop, RunLoopEndsWithTheCodeItWasAskedFor) {
  // The quit is queued to run on the UI thread, so RunLoop is already running when it asks to end
  // with 7.
  platform::RunOnUiThread([] { platform::GetBackend().QuitLoop(7); });
  EXPECT_EQ(platform::GetBackend().RunLoop(), 7);
  // Nothing of the quit is left over: the loop runs again afterwards.
  ProbeWnd w;
  ASSERT_TRUE(w.CreateEx(0, L"after", WS_POPUP, platform::RECT{0, 0, 10, 10}, nullptr));
  // A message posted after the quit must still be delivered, which shows the next loop is not
  // ended at once.
  w.PostMessage(WM_USER + 1);
  EXPECT_TRUE(RunUntil([&] { return w.Count(WM_USER + 1) == 1; }, 2000));
  w.DestroyWindow();
}
