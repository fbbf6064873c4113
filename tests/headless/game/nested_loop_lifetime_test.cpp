// Windows taken down from inside a nested message loop that one of their own handlers runs (a
// message box, a modal dialog): the handler must neither run on a freed object nor touch its
// window again once the loop returns. Run under AddressSanitizer to see a fault.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/service/chat_mailbox.h"
#include "launcher_game_fixture.h"
#include "launcher_host/client_messages.h"
#include "resources/resource_ids.h"

using namespace platform;

namespace {

class NestedLoop;

enum class Owned { Pay, Activation, Chat };

struct Route {
  std::string what;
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
  // Alt+F4 in a window the game window owns, opened as the player or the service opens it
  // (hidden until its page loads, it takes keys all the same).
  void AltF4InGameOwned(Owned which) {
    CWnd* owned = nullptr;
    switch (which) {
      case Owned::Pay:
        ClickCaptionButton(Game()->Layout().pay);
        owned = Game()->PayWindow();
        break;
      case Owned::Activation:
        ClickCaptionButton(Game()->Layout().activation);
        owned = Game()->ActivationWindow();
        break;
      case Owned::Chat:
        // The page the customer-service module names for the chat (only a web page opens one),
        // whether or not a module answered in this build.
        game_service::ChatMailbox::Instance().Deliver(L"http://127.0.0.1:1/chat/");
        Game()->SendMessage(WM_SERVICE_SHOW, 0);
        owned = Game()->ChatWindow();
        break;
    }
    ASSERT_NE(owned, nullptr);
    AltF4On(owned->m_hWnd);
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

// The launcher's exit question, asked from a window's close button or Alt+F4: while it is open the
// tray's "退出" ends the program and the application deletes the launcher; the windows that the
// launcher's end takes down go too.
Route ExitQuestionFrom(const std::string& window, bool withGame, std::function<void(NestedLoop&)> ask) {
  return Route{"LauncherDeletedWhileTheExitQuestionFrom" + window + "IsOpen", withGame, {IDOK},
               [ask](NestedLoop& t) {
                 t.Desk().whileBoxOpen.push_back([&t] { t.TrayExitAndDeleteLauncher(); });
                 ask(t);
               },
               false};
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
        ExitQuestionFrom("LauncherCloseButton", false, [](NestedLoop& t) { t.ClickLauncherClose(); }),
        ExitQuestionFrom("AccessDialog", false, [](NestedLoop& t) { t.AltF4OnAccessDialog(); }),
        ExitQuestionFrom("PayPopup", true, [](NestedLoop& t) { t.AltF4InGameOwned(Owned::Pay); }),
        ExitQuestionFrom("ActivationPopup", true, [](NestedLoop& t) { t.AltF4InGameOwned(Owned::Activation); }),
        ExitQuestionFrom("ChatWindow", true, [](NestedLoop& t) { t.AltF4InGameOwned(Owned::Chat); })),
    [](const ::testing::TestParamInfo<Route>& info) { return info.param.what; });

}  // namespace
