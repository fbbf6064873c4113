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
#include "shell/site_links.h"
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
    wnd_ = new CMainWnd(mode);
    ASSERT_TRUE(IsWindow(wnd_->m_hWnd));
    if (mode == 0) wnd_->ShowWindow(SW_SHOW);
    desk_->Pump();
  }
  void TearDown() override {
    if (wnd_ && IsWindow(wnd_->m_hWnd)) wnd_->SendMessage(WM_CLOSE);
    delete wnd_;
    std::filesystem::remove(WideToUtf8(GetProgramFolder()) + "static.ini");
  }
  HWND Dlg() const { return wnd_->m_pAccessDlg ? wnd_->m_pAccessDlg->m_hWnd : nullptr; }
  headless::HeadlessBrowser* Page() const { return headless::Browser(Dlg()); }
  RECT DlgRect() const {
    RECT r{};
    if (wnd_->m_pAccessDlg) wnd_->m_pAccessDlg->GetWindowRect(&r);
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
  EXPECT_EQ(DlgRect(), (RECT{685, 420, 1235, 774}));
  EXPECT_FALSE(IsWindowVisible(Dlg()));
  ASSERT_NE(Page(), nullptr);
  ASSERT_EQ(Page()->Navigations().size(), 1u);
  EXPECT_EQ(Page()->Navigations()[0], OperatorSite() + L"/game/s/wdAccess/?name=dkmr&uid=abc&suid=123");
  ASSERT_TRUE(Page()->FinishNavigation());
  desk_->Pump();
  EXPECT_TRUE(IsWindowVisible(Dlg()));
  EXPECT_EQ(wnd_->m_bAccessPagePending, 0);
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
  EXPECT_EQ(wnd_->m_pAccessDlg, nullptr);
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
  EXPECT_EQ(wnd_->m_strGameUrl, L"http://127.0.0.1:18080/game/play/");
  EXPECT_EQ(wnd_->m_strServerCaption, L"S1 Dawn");
}

TEST_F(LauncherAccess, LeavingTheGameReloadsThePageAndBringsTheLauncherBack) {
  Start(0);
  Page()->FinishNavigation();
  wnd_->SendMessage(1125);
  wnd_->PostMessage(1126);
  desk_->Pump();
  EXPECT_EQ(Page()->Refreshes(), 1);
  EXPECT_TRUE(wnd_->IsWindowVisible());
  EXPECT_TRUE(IsWindowVisible(Dlg()));
  EXPECT_EQ(desk_->foreground, wnd_->m_hWnd);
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
