// A program without its skin cannot make the launcher: it ends at once instead of running on
// with no window.
#include <gtest/gtest.h>

#include "platform/headless.h"
#include "shell/app.h"

TEST(LauncherWithoutSkin, TheProgramEndsAtOnce) {
  auto& desk = platform::headless::Install();
  CVuzaZoduApp app;
  char name[] = "Zorvikdkmr";
  char* argv[] = {name, nullptr};
  // The loop would run forever if the program went on without a window.
  int code = platform::RunApplication(app, 1, argv);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_TRUE(desk.trayIcons.empty());
  EXPECT_TRUE(desk.hotKeys.empty());
}
