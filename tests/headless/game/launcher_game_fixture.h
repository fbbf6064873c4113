#pragma once
// The real launcher on the headless desktop with its access page loaded, which opens and takes
// back the game window as the page and the player ask.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/slign_game.h"
#include "headless/browser_headless.h"
#include "platform/app.h"
#include "platform/headless.h"
#include "platform/text.h"
#include "shell/main_wnd.h"
#include "web/web_dlg.h"

class LauncherGame : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(platform::WideToUtf8(platform::GetProgramFolder()) + "static.ini", std::ios::trunc)
        << "[dkmr]\nstart=0\nhotkey=121\nhotName=F10\nfilename=abc_123.exe\n";
    desk = &platform::headless::Install();
    platform::headless::InstallBrowserBackend();
    wnd = new CMainWnd(StartMode::Normal);
    ASSERT_TRUE(platform::IsWindow(wnd->m_hWnd));
    wnd->ShowWindow(platform::SW_SHOW);
    desk->Pump();
    AccessPage()->FinishNavigation();
    desk->Pump();
  }
  void TearDown() override {
    if (wnd && platform::IsWindow(wnd->m_hWnd)) wnd->SendMessage(platform::WM_CLOSE);
    delete wnd;
    std::filesystem::remove(platform::WideToUtf8(platform::GetProgramFolder()) + "static.ini");
  }
  platform::headless::HeadlessBrowser* AccessPage() {
    return wnd->State().accessDlg ? platform::headless::Browser(wnd->State().accessDlg->m_hWnd) : nullptr;
  }
  // The access page opens the game as the page script does.
  void OpenFromPage(const std::wstring& payload = L"http://127.0.0.1:1/game/play/?s=1|x|S1 Dawn") {
    ASSERT_EQ(AccessPage()->CallExternal(L"WD_JAPI", {L"OpenGame", payload}).hr, platform::S_OK);
  }
  CSlignGame* Game() { return wnd->State().game; }
  platform::HWND GameHwnd() { return wnd->GameWindowHandle(); }
  void ClickClose() { ClickCaptionButton(Game()->Layout().close); }
  // A press and release on a button of the game window's caption bar.
  void ClickCaptionButton(const platform::RECT& r) {
    platform::POINT p{r.left + 5, r.top + 5};
    platform::HWND g = GameHwnd();
    desk->MouseMove(g, p);
    desk->LButtonDown(g, p);
    desk->LButtonUp(g, p);
  }

  platform::headless::HeadlessBackend* desk = nullptr;
  CMainWnd* wnd = nullptr;
};
