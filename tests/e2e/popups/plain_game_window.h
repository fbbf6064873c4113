#pragma once
// The game window as the pop-up desktop drivers need it: a plain window with a caption strip
// that, once on screen, reports its rectangle ("game X Y W H"), opens its pop-ups (OpenPopups)
// and from then on looks at them every 100 ms (Watch). Lines go to standard output, where the
// test script reads them.
#include <cstdio>

#include "platform/app.h"
#include "platform/desktop_backend.h"
#include "platform/draw.h"
#include "platform/window.h"
#include "support/stand_in_host.h"

inline void Report(const char* what, const platform::RECT& r) {
  std::printf("%s %ld %ld %ld %ld\n", what, static_cast<long>(r.left), static_cast<long>(r.top),
              static_cast<long>(r.Width()), static_cast<long>(r.Height()));
  std::fflush(stdout);
}

class PlainGameWindow : public platform::CWnd {
 public:
  int OnCreate() override {
    SetTimer(1, 100);
    return 0;
  }
  void OnPaint() override {
    platform::CPaintDC dc(this);
    platform::Graphics g(dc.surface());
    platform::RECT client{};
    GetClientRect(&client);
    g.FillRect(client, 0xFF203040);
    g.FillRect(platform::RECT{0, 0, client.right, 40}, 0xFF405060);
  }
  void OnTimer(platform::UINT_PTR) override {
    if (!IsWindowVisible()) return;
    if (!reportedGame_) {
      platform::RECT r{};
      GetWindowRect(&r);
      Report("game", r);
      reportedGame_ = true;
      OpenPopups();
    }
    Watch();
  }

 protected:
  virtual void OpenPopups() = 0;
  virtual void Watch() = 0;

 private:
  bool reportedGame_ = false;
};

// The drivers' common run: the desktop (77 when none opens, so that the test is skipped), the
// launcher's exit question reported as "exit-question", and `game` shown as a 1000 x 700 window
// at (100, 50) of the window class `className`; then the message loop until the game window goes.
inline int RunPlainGame(int argc, char** argv, StandInHost& host, PlainGameWindow& game, const wchar_t* className) {
  auto backend = platform::CreateDesktopBackend(&argc, &argv);
  if (!backend) return 77;
  platform::SetBackend(std::move(backend));
  host.onConfirmExit = [] {
    std::printf("exit-question\n");
    std::fflush(stdout);
  };
  const platform::RECT place{100, 50, 1100, 750};
  if (!game.CreateEx(0, className, platform::WS_POPUP | platform::WS_VISIBLE, place, nullptr)) return 1;
  host.game = game.m_hWnd;
  return platform::RunMessageLoop();
}
