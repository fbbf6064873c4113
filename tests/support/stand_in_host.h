#pragma once
// The launcher as a pop-up or the chat window sees it in tests: the shared state, the game
// window's handle, and the exit questions asked (counted, with an optional action). Nothing else
// happens.
#include <functional>

#include "launcher_host/launcher_host.h"

class StandInHost : public LauncherHost {
 public:
  SharedLauncherState state;
  platform::HWND game = nullptr;
  int confirmExits = 0;
  std::function<void()> onConfirmExit;

  void OpenGame() override {}
  void LeaveGame() override {}
  void StartChat() override {}
  void ConfirmExit() override {
    ++confirmExits;
    if (onConfirmExit) onConfirmExit();
  }
  void AccessPageLoaded() override {}
  platform::RECT AccessPageRect() const override { return platform::RECT{}; }
  platform::HWND GameWindowHandle() const override { return game; }
  bool ReplaceBossKey(int) override { return true; }
  SharedLauncherState& Shared() override { return state; }
};
