// A maximised window of ours takes its monitor's work area, not the whole monitor: the task bar
// stays in sight. The place as plain logic, and a captionless window maximised on the desktop.
#include <gtest/gtest.h>

#include "desktop_fixture.h"
#include "win32/backend/maximized_place.h"
#include "win32/backend/native_window.h"
#include "win32/win32_sdk.h"

using backend_test::ProbeWnd;
using backend_test::RunUntil;
using platform::win32::MaximizedPlaceOn;

TEST(MaximizedPlace, IsTheWorkAreaRelativeToTheMonitor) {
  struct Case {
    const char* name;
    platform::RECT monitor, work;
    platform::POINT position;
    platform::SIZE size;
  } cases[] = {
      {"task bar at the bottom", {0, 0, 1600, 1000}, {0, 0, 1600, 960}, {0, 0}, {1600, 960}},
      {"task bar at the top", {0, 0, 1600, 1000}, {0, 40, 1600, 1000}, {0, 40}, {1600, 960}},
      {"task bar on the left", {0, 0, 1920, 1080}, {62, 0, 1920, 1080}, {62, 0}, {1858, 1080}},
      {"no task bar", {0, 0, 1280, 720}, {0, 0, 1280, 720}, {0, 0}, {1280, 720}},
      {"a monitor right of the primary one", {1600, 0, 3520, 1080}, {1600, 0, 3520, 1040}, {0, 0}, {1920, 1040}},
      {"a monitor left of and above it, bar on top", {-1280, -200, 0, 824}, {-1280, -170, 0, 824}, {0, 30}, {1280, 994}},
      {"an empty work area: the monitor", {0, 0, 800, 600}, {0, 0, 0, 0}, {0, 0}, {800, 600}},
      {"a work area past the monitor: the monitor", {0, 0, 800, 600}, {0, 0, 900, 600}, {0, 0}, {800, 600}},
  };
  for (const Case& c : cases) {
    const auto place = MaximizedPlaceOn(c.monitor, c.work);
    EXPECT_EQ(place.position, c.position) << c.name;
    EXPECT_EQ(place.size, c.size) << c.name;
  }
}

// The test desktop keeps a strip of the screen out of the work area, as a task bar does.
TEST(MaximizedPlace, ACaptionlessWindowMaximisesToTheWorkArea) {
  ProbeWnd w;
  ASSERT_TRUE(w.CreateEx(0, L"maximised", WS_POPUP, platform::RECT{200, 150, 600, 450}, nullptr));
  w.ShowWindow(SW_SHOW);
  const ::HWND n = static_cast<::HWND>(Win32NativeWindow(w.m_hWnd));
  ASSERT_NE(n, nullptr);
  ::MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromWindow(n, MONITOR_DEFAULTTONEAREST), &monitor));
  if (::EqualRect(&monitor.rcWork, &monitor.rcMonitor)) {
    w.DestroyWindow();
    GTEST_SKIP() << "this desktop's work area is its whole monitor: nothing to tell apart";
  }
  const platform::RECT work{monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right, monitor.rcWork.bottom};

  w.ShowWindow(SW_MAXIMIZE);
  ASSERT_TRUE(RunUntil([&] { return w.IsZoomed() != FALSE; }, 2000));
  ::RECT native{};
  ::GetWindowRect(n, &native);
  EXPECT_EQ((platform::RECT{native.left, native.top, native.right, native.bottom}), work);
  // The window object sees the same place.
  EXPECT_TRUE(RunUntil([&] {
    platform::RECT r{};
    w.GetWindowRect(&r);
    return r == work;
  }, 2000));

  // Restored, it is back where it was.
  w.ShowWindow(SW_RESTORE);
  ASSERT_TRUE(RunUntil([&] { return w.IsZoomed() == FALSE; }, 2000));
  ::GetWindowRect(n, &native);
  EXPECT_EQ((platform::RECT{native.left, native.top, native.right, native.bottom}), (platform::RECT{200, 150, 600, 450}));
  w.DestroyWindow();
}
