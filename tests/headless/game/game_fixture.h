#pragma once
// A game window on the headless desktop with a stand-in launcher that records what it is asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/slign_game.h"
#include "headless/browser_headless.h"
#include "launcher_host/launcher_host.h"
#include "platform/app.h"
#include "platform/headless.h"

class StandInLauncher : public LauncherHost {
 public:
  SharedLauncherState state;
  // Counts LeaveGame calls, the only launcher request these tests read back.
  int leaves = 0;
  platform::HWND held = nullptr;  // the game window the launcher holds

  void OpenGame() override {}
  void LeaveGame() override { ++leaves; }
  void StartChat() override {}
  void ConfirmExit() override {}
  void AccessPageLoaded() override {}
  platform::RECT AccessPageRect() const override { return platform::RECT{255, 211, 805, 565}; }
  platform::HWND GameWindowHandle() const override { return held; }
  bool ReplaceBossKey(int) override { return true; }
  SharedLauncherState& Shared() override { return state; }
};

// The game window with its protected parts in reach and its hooks counted.
class ProbeGame : public CSlignGame {
 public:
  using CSlignGame::CSlignGame;
  using CSlignGame::PreTranslateMessage;
  int pay = 0, clearCache = 0, activation = 0, bossKey = 0;
  // What the cache cleaner sets while it works.
  void SetCleaning(int value) { cleaning_ = value; }
  bool Cleaning() const override { return cleaning_ != 0; }

 protected:
  void OnPayCommand() override { ++pay; }
  void OnClearCacheCommand() override { ++clearCache; }
  void OnActivationCommand() override { ++activation; }
  void OnBossKeyCommand() override { ++bossKey; }

 private:
  int cleaning_ = 0;
};

inline const std::wstring kGameUrl = L"http://127.0.0.1:1/game/play/?sid=7";

class GameWindow : public ::testing::Test {
 protected:
  void SetUp() override { Desk(); }
  // A test may call this again with another screen and work area before Open. The defaults give a
  // 1920 by 1080 screen with a work area 1040 high.
  void Desk(platform::SIZE screen = {1920, 1080}, platform::RECT work = {0, 0, 1920, 1040}) {
    desk = &platform::headless::Install(screen, work);
    platform::headless::InstallBrowserBackend();
    host.state.gameUrl = kGameUrl;
    host.state.serverCaption = L"双线一区";
    host.state.bossKeyName = L"F10";
  }
  // As the launcher opens it.
  void Open(bool maximized = true) {
    // Stored in shared state as 1 or 0 before the window is created.
    host.state.maximized = maximized ? 1 : 0;
    game = new ProbeGame(host);
    ASSERT_TRUE(platform::IsWindow(game->GetSafeHwnd()));
    h = game->GetSafeHwnd();
    host.held = h;
    // A window opened maximised gets the system maximise command before it is shown.
    if (host.state.maximized) game->SendMessage(platform::WM_SYSCOMMAND, platform::SC_MAXIMIZE, 0);
    game->ShowWindow(platform::SW_SHOW);
    desk->Pump();
  }
  // As the launcher closes it.
  void Close() {
    if (!game) return;
    // Cleared first, so the launcher no longer reports the window while it closes.
    host.held = nullptr;
    // WM_CLOSE is sent only while the handle is still a window, and the object is deleted either
    // way. Close returns at once if no game was opened.
    if (platform::IsWindow(h)) game->SendMessage(platform::WM_CLOSE);
    delete game;
    game = nullptr;
  }
  void TearDown() override { Close(); }

  platform::headless::HeadlessBrowser* Page() { return platform::headless::Browser(game->BrowserWindow()); }
  platform::RECT WindowRect() {
    platform::RECT r;
    game->GetWindowRect(&r);
    return r;
  }
  static platform::POINT Centre(const platform::RECT& r) { return {r.left + r.Width() / 2, r.top + r.Height() / 2}; }

  platform::headless::HeadlessBackend* desk = nullptr;
  StandInLauncher host;
  ProbeGame* game = nullptr;
  platform::HWND h = nullptr;
};
