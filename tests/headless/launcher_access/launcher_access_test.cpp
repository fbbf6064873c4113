// The launcher and its access dialog: creation in both start modes, placement over the access-page
// rectangle, first showing after the page has loaded, following the launcher, reload and closing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "headless/browser_headless.h"
#include "platform/app.h"
#include "platform/headless.h"
#include "platform/text.h"
#include "shell/main_wnd.h"
#include "site/site_links.h"
#include "web/failed_page.h"
#include "web/web_dlg.h"

using namespace platform;

namespace {

class LauncherAccess : public ::testing::Test {
 protected:
  void Start(int mode) {
    std::ofstream(WideToUtf8(GetProgramFolder()) + "static.ini", std::ios::trunc)
        << "[dkmr]\nstart=0\nhotkey=121\nhotName=F10\nfilename=abc_123.exe\n";
    desk_ = &headless::Install();
    headless::InstallBrowserBackend();
    wnd_ = new CMainWnd(mode == 1 ? StartMode::Hidden : StartMode::Normal);
    ASSERT_TRUE(IsWindow(wnd_->m_hWnd));
    if (mode == 0) wnd_->ShowWindow(SW_SHOW);
    desk_->Pump();
  }
  void TearDown() override {
    if (wnd_ && IsWindow(wnd_->m_hWnd)) wnd_->SendMessage(WM_CLOSE);
    delete wnd_;
    std::filesystem::remove(WideToUtf8(GetProgramFolder()) + "static.ini");
  }
  HWND Dlg() const { return wnd_->State().accessDlg ? wnd_->State().accessDlg->m_hWnd : nullptr; }
  headless::HeadlessBrowser* Page() const { return headless::Browser(Dlg()); }
  RECT DlgRect() const {
    RECT r{};
    if (wnd_->State().accessDlg) wnd_->State().accessDlg->GetWindowRect(&r);
    return r;
  }
  RECT Expected() const {
    RECT l;
    wnd_->GetWindowRect(&l);
    return RECT{l.left + 255, l.top + 211, l.left + 805, l.top + 565};
  }
  headless::HeadlessBackend* desk_ = nullptr;
  CMainWnd* wnd_ = nullptr;
};

}  // namespace

TEST_F(LauncherAccess, NormalStartPlacesTheDialogAndShowsItOnlyAfterTheFirstPage) {
  Start(0);
  ASSERT_TRUE(IsWindow(Dlg()));
  EXPECT_EQ(DlgRect(), Expected());
  EXPECT_EQ(DlgRect(), (RECT{685, 400, 1235, 754}));
  EXPECT_FALSE(IsWindowVisible(Dlg()));
  ASSERT_NE(Page(), nullptr);
  ASSERT_EQ(Page()->Navigations().size(), 1u);
  EXPECT_EQ(Page()->Navigations()[0], site::OperatorSite() + L"/game/s/wdAccess/?name=dkmr&uid=abc&suid=123");
  ASSERT_TRUE(Page()->FinishNavigation());
  desk_->Pump();
  EXPECT_TRUE(IsWindowVisible(Dlg()));
  EXPECT_FALSE(wnd_->State().accessPagePending);
  // From now on it is shown and hidden with the launcher.
  wnd_->ShowWindow(SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(Dlg()));
  wnd_->ShowWindow(SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(Dlg()));
}

TEST_F(LauncherAccess, APageThatNeverLoadsLeavesTheDialogHidden) {
  Start(0);
  EXPECT_TRUE(wnd_->IsWindowVisible());
  desk_->AdvanceTime(30000);
  EXPECT_FALSE(IsWindowVisible(Dlg()));
  // A document that is not HTML does not show it either.
  ASSERT_TRUE(Page()->LoadOtherDocument(L"http://127.0.0.1:18080/logo.png"));
  EXPECT_FALSE(IsWindowVisible(Dlg()));
}

TEST_F(LauncherAccess, TheDialogFollowsTheLauncherAcrossTheScreen) {
  Start(0);
  Page()->FinishNavigation();
  for (POINT p : {POINT{0, 0}, POINT{700, 300}, POINT{-200, 900}}) {
    desk_->UserMove(wnd_->m_hWnd, p);
    EXPECT_EQ(DlgRect(), Expected()) << p.x << "," << p.y;
  }
}

TEST_F(LauncherAccess, HiddenStartCreatesTheDialogAtTheFirstShowing) {
  Start(1);
  EXPECT_EQ(wnd_->State().accessDlg, nullptr);
  struct Way { const char* name; bool hotKey; } ways[] = {{"boss key", true}, {"tray double click", false}};
  for (const Way& way : ways) {
    TearDown();
    Start(1);
    if (way.hotKey) ASSERT_TRUE(desk_->PressHotKey(0, VK_F10));
    else ASSERT_TRUE(desk_->TrayMouse(148, WM_LBUTTONDBLCLK));
    EXPECT_TRUE(wnd_->IsWindowVisible()) << way.name;
    ASSERT_TRUE(IsWindow(Dlg())) << way.name;
    EXPECT_EQ(DlgRect(), Expected()) << way.name;
    EXPECT_FALSE(IsWindowVisible(Dlg())) << way.name;
    Page()->FinishNavigation();
    desk_->Pump();
    EXPECT_TRUE(IsWindowVisible(Dlg())) << way.name;
  }
}

TEST_F(LauncherAccess, OpenGameFromThePageHidesTheLauncherBeforeTheCallReturns) {
  Start(0);
  Page()->FinishNavigation();
  auto r = Page()->CallExternal(L"WD_JAPI", {L"OpenGame", L"http://127.0.0.1:18080/game/play/|x|S1 Dawn"});
  EXPECT_EQ(r.hr, S_OK);
  EXPECT_FALSE(wnd_->IsWindowVisible());
  EXPECT_FALSE(IsWindowVisible(Dlg()));
  EXPECT_EQ(wnd_->State().shared.gameUrl, L"http://127.0.0.1:18080/game/play/");
  EXPECT_EQ(wnd_->State().shared.serverCaption, L"S1 Dawn");
}

TEST_F(LauncherAccess, LeavingTheGameReloadsThePageAndBringsTheLauncherBack) {
  Start(0);
  Page()->FinishNavigation();
  const std::wstring access = Page()->CurrentUrl();
  wnd_->SendMessage(1125);
  const std::size_t before = desk_->showCalls.size();
  wnd_->PostMessage(1126);
  desk_->Pump();
  EXPECT_EQ(Page()->PendingUrl(), access) << "the access page loads afresh";
  EXPECT_TRUE(wnd_->IsWindowVisible());
  EXPECT_TRUE(IsWindowVisible(Dlg()));
  EXPECT_EQ(desk_->foreground, wnd_->m_hWnd);
  // The desktop is told to show the launcher first and the dialog once after it, so that it
  // stacks the dialog above the launcher; a hiding in between would race with a window manager.
  std::vector<std::pair<HWND, int>> launcherAndDialog;
  for (std::size_t i = before; i < desk_->showCalls.size(); ++i) {
    if (desk_->showCalls[i].first == wnd_->m_hWnd || desk_->showCalls[i].first == Dlg())
      launcherAndDialog.push_back(desk_->showCalls[i]);
  }
  const std::vector<std::pair<HWND, int>> expected = {{wnd_->m_hWnd, SW_SHOW}, {Dlg(), SW_SHOW}};
  EXPECT_EQ(launcherAndDialog, expected);
}

// Leaving the game before the access page has ever loaded brings the launcher back without the
// dialog, which still waits for its page.
TEST_F(LauncherAccess, LeavingTheGameBeforeThePageLoadedKeepsTheDialogWaiting) {
  Start(0);
  wnd_->SendMessage(1125);
  wnd_->PostMessage(1126);
  desk_->Pump();
  EXPECT_TRUE(wnd_->IsWindowVisible());
  EXPECT_FALSE(IsWindowVisible(Dlg()));
  ASSERT_TRUE(Page()->FinishNavigation());
  desk_->Pump();
  EXPECT_TRUE(IsWindowVisible(Dlg()));
}

// Leaving the game reloads the access address itself: when the page had navigated in place to an
// address that opens the game, reloading that address would open the game again at once.
TEST_F(LauncherAccess, LeavingTheGameDoesNotReopenIt) {
  Start(0);
  ASSERT_TRUE(Page()->FinishNavigation());
  const std::wstring access = Page()->CurrentUrl();
  ASSERT_TRUE(Page()->ClickLink(L"http://127.0.0.1:18080/game/play/?client = 1&s=2", headless::LinkTarget::SamePage));
  ASSERT_FALSE(wnd_->IsWindowVisible()) << "the game was opened";
  wnd_->PostMessage(1126);
  desk_->Pump();
  ASSERT_TRUE(Page()->FinishNavigation()) << "the reload";
  desk_->Pump();
  EXPECT_EQ(Page()->CurrentUrl(), access);
  EXPECT_TRUE(wnd_->IsWindowVisible()) << "the launcher stays";
  EXPECT_TRUE(IsWindowVisible(Dlg()));
}

// The dialog is never on the desktop without the launcher: hidden by the boss key before the page
// has loaded (in either start mode), it appears with the launcher's next showing.
TEST_F(LauncherAccess, APageLoadedWhileTheLauncherIsHiddenWaitsForTheLauncher) {
  for (int mode : {0, 1}) {
    if (mode == 1) TearDown();
    Start(mode);
    if (mode == 1) {
      ASSERT_TRUE(desk_->TrayMouse(148, WM_LBUTTONDBLCLK));
    }
    ASSERT_TRUE(wnd_->IsWindowVisible()) << mode;
    ASSERT_TRUE(desk_->PressHotKey(0, VK_F10));
    ASSERT_FALSE(wnd_->IsWindowVisible()) << mode;
    ASSERT_TRUE(Page()->FinishNavigation()) << mode;
    desk_->Pump();
    EXPECT_FALSE(IsWindowVisible(Dlg())) << "no lone page on the desktop, mode " << mode;
    EXPECT_FALSE(wnd_->State().accessPagePending) << mode;
    ASSERT_TRUE(desk_->PressHotKey(0, VK_F10));
    EXPECT_TRUE(wnd_->IsWindowVisible()) << mode;
    EXPECT_TRUE(IsWindowVisible(Dlg())) << "shown with the launcher, mode " << mode;
  }
}

// An access page that cannot be loaded leaves no hole in the launcher: our own page appears in
// its place, and its link loads the access address again.
TEST_F(LauncherAccess, AFailedAccessPageShowsOurPageWithARetry) {
  Start(0);
  const std::wstring access = Page()->PendingUrl();
  ASSERT_TRUE(Page()->FailNavigation(-1));
  EXPECT_FALSE(IsWindowVisible(Dlg()));
  ASSERT_EQ(Page()->PendingUrl(), FailedPageAddress(access)) << "our own page";
  ASSERT_TRUE(Page()->FinishNavigation());
  desk_->Pump();
  EXPECT_TRUE(IsWindowVisible(Dlg())) << "as after any page";
  ASSERT_TRUE(Page()->ClickLink(access, headless::LinkTarget::SamePage));
  EXPECT_EQ(Page()->CurrentUrl(), access);
  EXPECT_TRUE(wnd_->IsWindowVisible());
}

TEST_F(LauncherAccess, ClosingTheLauncherTakesTheDialogDown) {
  Start(0);
  Page()->FinishNavigation();
  HWND dlg = Dlg();
  desk_->TrayMouse(148, WM_RBUTTONDOWN);
  ASSERT_TRUE(desk_->ChooseMenuItem(32772));
  EXPECT_FALSE(IsWindow(dlg));
  EXPECT_FALSE(IsWindow(wnd_->m_hWnd));
}

TEST_F(LauncherAccess, AltF4InThePageAsksAndOkEndsTheProgram) {
  Start(0);
  Page()->FinishNavigation();
  desk_->answers = {IDCANCEL, IDOK};
  desk_->KeyDown(Dlg(), VK_F4, true);
  EXPECT_TRUE(IsWindow(wnd_->m_hWnd));
  ASSERT_EQ(desk_->messageBoxes.size(), 1u);
  EXPECT_EQ(desk_->messageBoxes[0].text, L"确定要退出吗？");
  desk_->KeyDown(Dlg(), VK_F4, true);
  EXPECT_FALSE(IsWindow(wnd_->m_hWnd));
}
