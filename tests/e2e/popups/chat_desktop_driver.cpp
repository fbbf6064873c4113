// Opens the customer-service chat window over a plain stand-in game window on the real desktop,
// with show-on-load, and reports on standard output what a desktop test needs to see:
//   game X Y W H          the stand-in game window's screen rectangle, once shown
//   placed X Y W H        the game window's rectangle when the chat window showed
//   shown X Y W H         the chat window's screen rectangle, once its page has loaded
//   title TEXT            the chat window's title, at the start and after each change (UTF-8)
//   offline               the chat window reported the service offline
//   moved X Y W H         the chat window's screen rectangle after it moved
//   message 1228          the close message reached the game window
//   closed                the chat window was closed and deleted on it
//   exit-question         Alt+F4 asked the launcher's exit question
//   chat_desktop_driver CHAT_URL
#include <cstdio>
#include <string>

#include "launcher_host/client_messages.h"
#include "platform/app.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "plain_game_window.h"
#include "popups/vipmsg_wnd.h"
#include "support/stand_in_host.h"

using namespace platform;

namespace {

class StandInGame : public PlainGameWindow {
 public:
  StandInGame(StandInHost& host, std::wstring chatUrl) : host_(host), chatUrl_(std::move(chatUrl)) {}
  CVipmsgWnd* chat = nullptr;

 protected:
  void OpenPopups() override {
    auto* w = new CVipmsgWnd(host_, this, chatUrl_, 1, [] {
      std::printf("offline\n");
      std::fflush(stdout);
    });
    if (w->Create()) {
      w->ShowWindow(SW_HIDE);
      chat = w;
    } else {
      delete w;
    }
  }
  void Watch() override {
    if (!chat) return;
    if (chat->TitleText() != title_) {
      title_ = chat->TitleText();
      std::printf("title %s\n", WideToUtf8(title_).c_str());
      std::fflush(stdout);
    }
    RECT r{};
    chat->GetWindowRect(&r);
    if (chat->IsWindowVisible() && !reportedChat_) {
      RECT g{};
      GetWindowRect(&g);
      Report("placed", g);
      Report("shown", r);
      reportedChat_ = true;
      lastChatRect_ = r;
    } else if (reportedChat_ && r != lastChatRect_) {
      lastChatRect_ = r;
      Report("moved", r);
    }
  }

 public:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_SERVICE_CLOSE) {
      std::printf("message %u\n", msg);
      if (chat) {
        CVipmsgWnd* w = chat;
        chat = nullptr;
        w->SendMessage(WM_CLOSE);
        delete w;
        std::printf("closed\n");
      }
      std::fflush(stdout);
    }
    return CWnd::WindowProc(msg, wParam, lParam);
  }
  void OnDestroy() override {
    delete chat;
    chat = nullptr;
    PostQuitMessage(0);
  }

 private:
  StandInHost& host_;
  std::wstring chatUrl_;
  std::wstring title_;
  bool reportedChat_ = false;
  RECT lastChatRect_{};
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CHAT_URL\n", argv[0]);
    return 2;
  }
  StandInHost host;
  StandInGame game(host, Utf8ToWide(argv[1]));
  // A 1000 x 700 game window: the chat window goes to (84, 13) in it.
  return RunPlainGame(argc, argv, host, game, L"ChatHost");
}
