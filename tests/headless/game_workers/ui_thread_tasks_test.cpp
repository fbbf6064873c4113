// What the workers rely on from the platform: tasks handed to the user-interface thread from any
// thread run there, in order, never inside the call; invalidating a window by its handle from a
// worker reaches the window's painting, and does nothing once the window is gone.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/process.h"
#include "worker_fixture.h"

using namespace platform;

namespace {

TEST(UiThreadTasks, RunOnTheUiThreadInOrderNeverInline) {
  headless::HeadlessBackend& desk = headless::Install();
  const std::thread::id ui = std::this_thread::get_id();
  std::vector<int> ran;
  int offThread = 0;
  RunOnUiThread([&] { ran.push_back(0); });
  EXPECT_TRUE(ran.empty());  // queued even from the user-interface thread itself
  std::thread worker([&] {
    for (int i = 1; i <= 50; ++i) {
      RunOnUiThread([&, i] {
        if (std::this_thread::get_id() != ui) ++offThread;
        ran.push_back(i);
      });
    }
  });
  worker.join();
  desk.Pump();
  ASSERT_EQ(ran.size(), 51u);
  for (int i = 0; i <= 50; ++i) EXPECT_EQ(ran[i], i);
  EXPECT_EQ(offThread, 0);
}

TEST(UiThreadTasks, InvalidateByHandleFromAWorker) {
  headless::HeadlessBackend& desk = headless::Install();
  PaintLog window;
  ASSERT_TRUE(window.CreateEx(0, L"w", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr));
  desk.Pump();
  window.painted.clear();
  const RECT area{10, 20, 60, 40};
  std::thread([&] { InvalidateRect(window.m_hWnd, &area, FALSE); }).join();
  EXPECT_TRUE(window.painted.empty());  // the worker only asked
  desk.Pump();
  ASSERT_EQ(window.painted.size(), 1u);
  EXPECT_EQ(window.painted[0], area);
  // Asked for a window that goes before the request arrives: nothing happens.
  HWND gone = window.m_hWnd;
  std::thread([&] { InvalidateRect(gone, nullptr, FALSE); }).join();
  window.DestroyWindow();
  desk.Pump();
  EXPECT_EQ(window.painted.size(), 1u);
  InvalidateRect(gone, nullptr, FALSE);
  InvalidateRect(nullptr, nullptr, FALSE);
  desk.Pump();
  EXPECT_EQ(window.painted.size(), 1u);
}

TEST(UiThreadTasks, MemoryTrimTakesTheProcessList) {
  // This machine has /proc: the list can be taken, so the step reports success.
  EXPECT_TRUE(TrimProcessMemory());
}

}  // namespace
