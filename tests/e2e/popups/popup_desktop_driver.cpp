// Opens the pay or activation pop-up over a plain stand-in game window on the real desktop and
// reports on standard output what a desktop test needs to see:
//   game X Y W H          the stand-in game window's screen rectangle, once shown
//   shown X Y W H         the pop-up's screen rectangle, once its page has loaded
//   message N             a close message (1127, 1128) reached the game window
//   closed                the pop-up was closed and deleted on it
//   bound N               the account-bound flag changed to N
//   popup_desktop_driver pay|jihuo PAY_URL SITE
// SITE is the stand-in site's root (the test runs it on a port of its own): the activation
// pop-up loads its page from there instead of the build's operator host.
#include <cstdio>
#include <cstring>
#include <string>

#include "launcher_host/client_messages.h"
#include "platform/app.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "plain_game_window.h"
#include "popups/popup_commands.h"
#include "popups/popup_placement.h"
#include "support/stand_in_host.h"

using namespace platform;

namespace {

std::wstring g_site;

class TestJihuoWnd : public CJihuoWnd {
 public:
  using CJihuoWnd::CJihuoWnd;

 protected:
  std::wstring PageAddress() const override { return popups::JihuoPageAddress(g_site); }
};

class StandInGame : public PlainGameWindow {
 public:
  StandInGame(StandInHost& host, bool pay) : host_(host), pay_(pay) {}
  CPayWnd* pay = nullptr;
  CJihuoWnd* jihuo = nullptr;

 protected:
  void OpenPopups() override {
    if (pay_) {
      popups::PayCommand(host_, *this, pay);
      return;
    }
    auto* popup = new TestJihuoWnd(host_, this);
    if (popup->Create()) {
      popup->ShowWindow(SW_HIDE);
      jihuo = popup;
    } else {
      delete popup;
    }
  }
  void Watch() override {
    CWnd* popup = pay_ ? static_cast<CWnd*>(pay) : static_cast<CWnd*>(jihuo);
    if (popup && popup->IsWindowVisible() && !reportedPopup_) {
      // The game window as it is now: the window manager may have moved it since it was first
      // reported, and the pop-up goes with it.
      RECT g{};
      GetWindowRect(&g);
      Report("placed", g);
      RECT r{};
      popup->GetWindowRect(&r);
      Report("shown", r);
      reportedPopup_ = true;
    }
    if (host_.state.accountBound != lastBound_) {
      lastBound_ = host_.state.accountBound;
      std::printf("bound %d\n", lastBound_);
      std::fflush(stdout);
    }
  }

 public:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_CLOSE_PAY || msg == WM_CLOSE_ACTIVATION) {
      std::printf("message %u\n", msg);
      bool had = msg == WM_CLOSE_PAY ? pay != nullptr : jihuo != nullptr;
      if (msg == WM_CLOSE_PAY) popups::ClosePopup(pay);
      if (msg == WM_CLOSE_ACTIVATION) popups::ClosePopup(jihuo);
      if (had) std::printf("closed\n");
      std::fflush(stdout);
    }
    return CWnd::WindowProc(msg, wParam, lParam);
  }
  void OnDestroy() override {
    popups::ClosePopup(pay);
    popups::ClosePopup(jihuo);
    PostQuitMessage(0);
  }

 private:
  StandInHost& host_;
  bool pay_;
  bool reportedPopup_ = false;
  int lastBound_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || (std::strcmp(argv[1], "pay") != 0 && std::strcmp(argv[1], "jihuo") != 0)) {
    std::fprintf(stderr, "usage: %s pay|jihuo PAY_URL SITE\n", argv[0]);
    return 2;
  }
  StandInHost host;
  host.state.payUrl = Utf8ToWide(argv[2]);
  g_site = Utf8ToWide(argv[3]);
  host.state.accountBound = 0;
  StandInGame game(host, std::strcmp(argv[1], "pay") == 0);
  return RunPlainGame(argc, argv, host, game, L"PopupHost");
}
