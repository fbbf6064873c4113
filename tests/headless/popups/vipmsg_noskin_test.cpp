// The chat window in a program that carries none of the title bar's pictures: the window still
// opens, draws its title, and its close button, though not drawn, still reacts to the mouse.
#include <gtest/gtest.h>

#include <memory>

#include "headless/browser_headless.h"
#include "launcher_host/client_messages.h"
#include "platform/headless.h"
#include "popups/vipmsg_wnd.h"
#include "support/stand_in_host.h"

using namespace platform;

namespace {

class StandInGame : public CWnd {
 public:
  int closeMessages = 0;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_SERVICE_CLOSE) ++closeMessages;
    return CWnd::WindowProc(msg, wParam, lParam);
  }
};

bool Dark(ARGB p) { return ((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100; }

TEST(VipmsgWithoutSkin, TitleDrawnCloseButtonUndrawnButReacting) {
  headless::HeadlessBackend& desk = headless::Install();
  StandInHost host;
  StandInGame game;
  ASSERT_TRUE(game.CreateEx(0, L"game", WS_POPUP | WS_VISIBLE, RECT{0, 0, 1000, 700}, nullptr));
  host.game = game.m_hWnd;
  auto chat = std::make_unique<CVipmsgWnd>(host, &game, L"http://kefu.example/chat", 1, nullptr);
  ASSERT_TRUE(chat->Create());
  ASSERT_TRUE(headless::Browser(chat->m_hWnd)->FinishNavigation());
  desk.Pump();
  ASSERT_TRUE(IsWindowVisible(chat->m_hWnd));
  EXPECT_EQ(chat->CloseButtonRect(), (RECT{791, 2, 831, 22}));
  // An offline report without a game-window callback only changes the title.
  headless::Browser(chat->m_hWnd)->CallExternal(L"WD_JAPI", {L"DialogBoxTopInfo", L"小暮|离线|"});
  desk.Pump();
  EXPECT_EQ(chat->TitleText(), L"小暮[离线]");
  int titleDark = 0, buttonDark = 0;
  for (int y = 2; y < 22; ++y) {
    for (int x = 35; x < 120; ++x) titleDark += Dark(desk.PixelAt(chat->m_hWnd, x, y + 4));
    for (int x = 791; x < 831; ++x) buttonDark += Dark(desk.PixelAt(chat->m_hWnd, x, y));
  }
  EXPECT_GT(titleDark, 20);
  EXPECT_EQ(buttonDark, 0);
  desk.MouseMove(chat->m_hWnd, POINT{811, 12});
  EXPECT_EQ(chat->CloseButtonState(), 1);
  desk.LButtonDown(chat->m_hWnd, POINT{811, 12});
  desk.LButtonUp(chat->m_hWnd, POINT{811, 12});
  EXPECT_EQ(game.closeMessages, 1);
}

}  // namespace
