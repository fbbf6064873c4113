// Windows taken down from inside a nested message loop that one of their own handlers runs (a
// message box, a modal dialog): the handler must neither run on a freed object nor touch its
// window again once the loop returns. Run under AddressSanitizer to see a fault.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "launcher_game_fixture.h"
#include "resources/resource_ids.h"

using namespace platform;

namespace {

class NestedLoop;

struct Route {
  const char* what;
  bool withGame;  // the game window is open first
  // The answers to the message boxes, in the order they open.
  std::vector<int> answers;
  // Starts the handler that runs the nested loop and arms what happens while it runs.
  std::function<void(NestedLoop&)> run;
  // Whether the launcher's window is still there afterwards.
  bool launcherStays;
};

void PrintTo(const Route& r, std::ostream* os) { *os << r.what; }

class NestedLoop : public LauncherGame, public ::testing::WithParamInterface<Route> {
 public:
  // The game window comes with its pay page and activation button.
  void SetUp() override {
    LauncherGame::SetUp();
    wnd->State().shared.payUrl = L"http://127.0.0.1:1/pay/";
    wnd->State().shared.accountBound = 0;
  }
  // "退出" from the tray menu.
  void TrayExit() {
    ASSERT_TRUE(desk->TrayMouse(kTrayIconId, WM_RBUTTONDOWN));
    ASSERT_TRUE(desk->ChooseMenuItem(ID_TRAY_EXIT));
  }
  // The tray's "退出", after which the application deletes the launcher, its window being gone.
  void TrayExitAndDeleteLauncher() {
    TrayExit();
    ASSERT_FALSE(IsWindow(wnd->m_hWnd));
    delete wnd;
    wnd = nullptr;
  }
  void ClickGameClose() { ClickClose(); }
  void ClickBossKey() { ClickCaptionButton(Game()->Layout().bossKey); }
  void ClickLauncherClose() {
    const RECT r = wnd->m_buttons.rects[0];
    const POINT p{r.left + 5, r.top + 5};
    desk->MouseMove(wnd->m_hWnd, p);
    desk->LButtonDown(wnd->m_hWnd, p);
    desk->LButtonUp(wnd->m_hWnd, p);
  }
  void AltF4On(HWND h) { desk->KeyDown(h, VK_F4, true); }
  void AltF4OnAccessDialog() { AltF4On(wnd->State().accessDlg->m_hWnd); }
  // Alt+F4 in the pay or activation pop-up, opened by its caption button (hidden until its page
  // loads, it takes keys all the same).
  void AltF4OnPopup(bool pay) {
    ClickCaptionButton(pay ? Game()->Layout().pay : Game()->Layout().activation);
    CWnd* popup = pay ? static_cast<CWnd*>(Game()->PayWindow()) : Game()->ActivationWindow();
    ASSERT_NE(popup, nullptr);
    AltF4On(popup->m_hWnd);
  }
  // Runs `action` once on the next turn of a modal dialog's loop.
  void OnceInModalLoop(std::function<void()> action) {
    desk->onNestedLoop = [this, action] {
      const std::function<void()> once = action;  // the hook ends with the next line
      desk->onNestedLoop = nullptr;
      once();
    };
  }
  HWND GameHandle() { return GameHwnd(); }
  headless::HeadlessBackend& Desk() { return *desk; }
};

TEST_P(NestedLoop, TheWindowGoesWithoutItsHandlerTouchingIt) {
  const Route& route = GetParam();
  HWND game = nullptr;
  if (route.withGame) {
    OpenFromPage();
    ASSERT_NE(Game(), nullptr);
    game = GameHwnd();
  }
  const HWND launcher = wnd->m_hWnd;
  desk->answers.assign(route.answers.begin(), route.answers.end());
  route.run(*this);
  desk->onNestedLoop = nullptr;
  desk->Pump();
  if (route.withGame) {
    EXPECT_FALSE(IsWindow(game));
    EXPECT_EQ(CSlignGame::Current(), nullptr);
  }
  EXPECT_EQ(IsWindow(launcher) != FALSE, route.launcherStays);
  if (route.launcherStays) {
    EXPECT_EQ(wnd->State().game, nullptr) << "the launcher took the game window back";
    EXPECT_TRUE(wnd->IsWindowVisible());
  }
  EXPECT_EQ(desk->messageBoxes.size(), route.answers.size());
}

INSTANTIATE_TEST_SUITE_P(
    Routes, NestedLoop,
    ::testing::Values(
        Route{"TrayExitWhileTheLeaveQuestionIsOpen", true, {IDOK},
              [](NestedLoop& t) {
                t.Desk().whileBoxOpen.push_back([&t] { t.TrayExit(); });
                t.ClickGameClose();
              },
              false},
        Route{"DesktopClosesTheGameWhileTheBossKeyDialogIsOpen", true, {},
              [](NestedLoop& t) {
                const HWND game = t.GameHandle();
                t.OnceInModalLoop([game] { NotifyCloseRequest(game); });
                t.ClickBossKey();
              },
              true},
        Route{"OkOnASecondLeaveQuestionUnderTheFirst", true, {IDOK, IDOK},
              [](NestedLoop& t) {
                t.Desk().whileBoxOpen.push_back([&t] { t.ClickGameClose(); });
                t.ClickGameClose();
              },
              true},
        Route{"LauncherDeletedWhileItsExitQuestionIsOpen", false, {IDOK},
              [](NestedLoop& t) {
                t.Desk().whileBoxOpen.push_back([&t] { t.TrayExitAndDeleteLauncher(); });
                t.ClickLauncherClose();
              },
              false},
        Route{"LauncherDeletedWhileTheAccessDialogsExitQuestionIsOpen", false, {IDOK},
              [](NestedLoop& t) {
                t.Desk().whileBoxOpen.push_back([&t] { t.TrayExitAndDeleteLauncher(); });
                t.AltF4OnAccessDialog();
              },
              false},
        Route{"LauncherDeletedWhileThePayPopupsExitQuestionIsOpen", true, {IDOK},
              [](NestedLoop& t) {
                t.Desk().whileBoxOpen.push_back([&t] { t.TrayExitAndDeleteLauncher(); });
                t.AltF4OnPopup(true);
              },
              false},
        Route{"LauncherDeletedWhileTheActivationPopupsExitQuestionIsOpen", true, {IDOK},
              [](NestedLoop& t) {
                t.Desk().whileBoxOpen.push_back([&t] { t.TrayExitAndDeleteLauncher(); });
                t.AltF4OnPopup(false);
              },
              false}),
    [](const ::testing::TestParamInfo<Route>& info) { return std::string(info.param.what); });

}  // namespace
