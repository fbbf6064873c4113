#pragma once
// The game window as the pop-up desktop drivers need it: a plain window with a caption strip
// that, once on screen, reports its rectangle ("game X Y W H"), opens its pop-ups (OpenPopups)
// and from then on looks at them every 100 ms (Watch). Lines go to standard output, where the
// test script reads them.
#include <cstdio>

#include "platform/draw.h"
#include "platform/window.h"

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
