// The launcher opening the game window (1125), taking it back (1126) whether the player left by
// the caption bar or the desktop closed the window, and toggling it with the boss key.
#include <gtest/gtest.h>

#include "launcher_game_fixture.h"
#include "platform/headless.h"

using namespace platform;

namespace {

TEST_F(LauncherGame, OpeningShowsTheGameMaximisedAndHidesTheLauncher) {
  OpenFromPage();
  ASSERT_NE(Game(), nullptr);
  EXPECT_EQ(CSlignGame::Current(), Game());
  EXPECT_TRUE(Game()->IsWindowVisible());
  EXPECT_FALSE(wnd->IsWindowVisible());
  RECT r;
  Game()->GetWindowRect(&r);
  EXPECT_EQ(r, (RECT{0, 0, 1920, 1040}));
  headless::HeadlessBrowser* page = headless::Browser(Game()->BrowserWindow());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Navigations(), std::vector<std::wstring>{L"http://127.0.0.1:1/game/play/?s=1"});
  CSlignGame* first = Game();
  Game()->ShowWindow(SW_HIDE);
  wnd->SendMessage(1125);
  EXPECT_EQ(Game(), first) << "a second request keeps the window";
  EXPECT_FALSE(Game()->IsWindowVisible()) << "and neither shows nor raises it";
}

TEST_F(LauncherGame, LeavingByTheCloseButtonReturnsToTheAccessPage) {
  OpenFromPage();
  const std::wstring access = wnd->State().accessDlg->AccessAddress();
  const size_t navigations = AccessPage()->Navigations().size();
  desk->answers.push_back(IDOK);
  ClickClose();
  EXPECT_EQ(Game(), nullptr);
  EXPECT_EQ(CSlignGame::Current(), nullptr);
  EXPECT_TRUE(wnd->IsWindowVisible());
  EXPECT_EQ(desk->foreground, wnd->m_hWnd);
  ASSERT_EQ(AccessPage()->Navigations().size(), navigations + 1);
  EXPECT_EQ(AccessPage()->Navigations().back(), access) << "the access page, not the game";
}

TEST_F(LauncherGame, CancelKeepsPlaying) {
  OpenFromPage();
  desk->answers.push_back(IDCANCEL);
  ClickClose();
  ASSERT_NE(Game(), nullptr);
  EXPECT_TRUE(Game()->IsWindowVisible());
  EXPECT_FALSE(wnd->IsWindowVisible());
}

TEST_F(LauncherGame, ADesktopCloseBringsTheLauncherBackAndForgetsTheWindow) {
  OpenFromPage();
  HWND g = GameHwnd();
  NotifyCloseRequest(g);
  desk->Pump();
  EXPECT_FALSE(IsWindow(g));
  EXPECT_EQ(Game(), nullptr);
  EXPECT_TRUE(wnd->IsWindowVisible());
  EXPECT_TRUE(desk->messageBoxes.empty());
  // Asked twice (the desktop and the player at once): the second request finds no window.
  OpenFromPage();
  g = GameHwnd();
  desk->answers.push_back(IDOK);
  NotifyCloseRequest(g);
  ClickClose();
  desk->Pump();
  EXPECT_EQ(Game(), nullptr);
  EXPECT_TRUE(wnd->IsWindowVisible());
}

TEST_F(LauncherGame, ARestoredWindowOpensRestoredNextTime) {
  OpenFromPage();
  Game()->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(300, 20));
  EXPECT_EQ(wnd->State().shared.maximized, 0);
  wnd->SendMessage(1126);
  OpenFromPage();
  RECT r;
  Game()->GetWindowRect(&r);
  EXPECT_EQ(r, (RECT{310, 111, 1610, 931}));
}

TEST_F(LauncherGame, BossKeyTogglesTheGameWindowOnly) {
  OpenFromPage();
  ASSERT_TRUE(desk->PressHotKey(0, VK_F10));
  EXPECT_FALSE(Game()->IsWindowVisible());
  EXPECT_FALSE(wnd->IsWindowVisible());
  ASSERT_TRUE(desk->PressHotKey(0, VK_F10));
  EXPECT_TRUE(Game()->IsWindowVisible());
  EXPECT_EQ(desk->foreground, GameHwnd());
  EXPECT_FALSE(wnd->IsWindowVisible());
}

TEST_F(LauncherGame, TheGameWindowGoesWithTheLauncher) {
  OpenFromPage();
  HWND g = GameHwnd();
  wnd->DestroyWindow();
  EXPECT_FALSE(IsWindow(g));
  EXPECT_EQ(CSlignGame::Current(), nullptr);
}

}  // namespace

namespace {

// The page's order: the customer-service request, then the game. The request reaches the game
// window's customer service once the window exists, as a copy.
TEST_F(LauncherGame, TheImRequestReachesTheGameWindowOpenedRightAfterIt) {
  ASSERT_EQ(AccessPage()->CallExternal(L"WD_JAPI", {L"ShowIM", L"玩家|10001|dkmr|7|"}).hr, S_OK);
  OpenFromPage();
  ASSERT_NE(Game(), nullptr);
  EXPECT_FALSE(Game()->ServiceFieldsNow().has_value());
  desk->Pump();
  ASSERT_TRUE(Game()->ServiceFieldsNow().has_value());
  const auto& fields = *Game()->ServiceFieldsNow();
  EXPECT_EQ(fields[1], "10001");
  EXPECT_EQ(fields[3], "7");
  EXPECT_EQ(wnd->State().shared.imRequest, L"玩家|10001|dkmr|7|");
}

// The page's calls reach the launcher one by one: the request may be handled before the game
// window exists. The window opened next takes it, once; a later window does not start again.
TEST_F(LauncherGame, AnImRequestThatCameBeforeTheGameWindowGoesToTheNextOneOnce) {
  ASSERT_EQ(AccessPage()->CallExternal(L"WD_JAPI", {L"ShowIM", L"a|b|"}).hr, S_OK);
  desk->Pump();
  OpenFromPage();
  desk->Pump();
  ASSERT_TRUE(Game()->ServiceFieldsNow().has_value());
  EXPECT_EQ((*Game()->ServiceFieldsNow())[1], "b");

  wnd->SendMessage(WM_LEAVE_GAME);
  desk->Pump();
  ASSERT_EQ(Game(), nullptr);
  OpenFromPage();
  desk->Pump();
  ASSERT_NE(Game(), nullptr);
  EXPECT_FALSE(Game()->ServiceFieldsNow().has_value());
}

TEST_F(LauncherGame, AnEmptyImRequestStartsNothing) {
  ASSERT_EQ(AccessPage()->CallExternal(L"WD_JAPI", {L"ShowIM", L""}).hr, S_OK);
  desk->Pump();
  OpenFromPage();
  desk->Pump();
  EXPECT_FALSE(Game()->ServiceFieldsNow().has_value());
}

}  // namespace
