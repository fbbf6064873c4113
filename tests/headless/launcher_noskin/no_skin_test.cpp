// A program without its skin cannot make the launcher: it ends at once, with a failure status and
// one line on standard error saying why, instead of running on with no window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/headless.h"
#include "shell/app.h"

TEST(LauncherWithoutSkin, TheProgramEndsAtOnceWithAFailureAndItsReason) {
  auto& desk = platform::headless::Install();
  CVuzaZoduApp app;
  char name[] = "Zorvikdkmr";
  char* argv[] = {name, nullptr};
  testing::internal::CaptureStderr();
  // The loop would run forever if the program went on without a window.
  int code = platform::RunApplication(app, 1, argv);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(code, 0);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(err.rfind("Zorvikdkmr: ", 0), 0u) << err;
  EXPECT_NE(err.find("149"), std::string::npos) << "names the missing background: " << err;
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_TRUE(desk.trayIcons.empty());
  EXPECT_TRUE(desk.hotKeys.empty());
}
