// The customer-service chat window over a stand-in game window on the headless desktop: the
// scriptable browser stand-in plays the chat page, a stand-in launcher and game window record what
// the window asks of them, and its title bar is read back pixel by pixel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "headless/browser_headless.h"
#include "launcher_host/client_messages.h"
#include "platform/draw.h"
#include "platform/headless.h"
#include "popups/vipmsg_wnd.h"
#include "resources/resource_ids.h"
#include "support/stand_in_host.h"
#include "support/web_address_cases.h"

using namespace platform;

namespace {

// The game window as the chat window sees it: it owns the chat window and closes and deletes it
// on 1228; it logs that message and the keys that reach its pre-translation.
class StandInGame : public CWnd {
 public:
  ~StandInGame() override { CloseChat(); }
  CVipmsgWnd* chat = nullptr;
  int closeMessages = 0;
  std::vector<WPARAM> keys;

  void CloseChat() {
    CVipmsgWnd* w = chat;
    chat = nullptr;
    if (w && w->m_hWnd) w->SendMessage(WM_CLOSE);
    delete w;
  }
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_SERVICE_CLOSE) {
      ++closeMessages;
      CloseChat();
    }
    return CWnd::WindowProc(msg, wParam, lParam);
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) keys.push_back(msg->wParam);
    return FALSE;
  }
};

const std::wstring kChatUrl = L"http://kefu.example/kefu/chat/?uid=abc";
// The game window: 1000 x 700 at (100, 50); the chat window is centred in it at (84, 13).
constexpr RECT kGameRect{100, 50, 1100, 750};
constexpr POINT kChatInGame{84, 13};
constexpr POINT kCloseCentre{811, 12};
constexpr POINT kTitleBarSpot{400, 15};

int Channel(ARGB p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }
bool Dark(ARGB p) { return Channel(p, 16) < 100 && Channel(p, 8) < 100 && Channel(p, 0) < 100; }

class VipmsgWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    desk = &headless::Install();
    game = std::make_unique<StandInGame>();
    ASSERT_TRUE(game->CreateEx(0, L"game", WS_POPUP | WS_VISIBLE, kGameRect, nullptr));
    host.game = game->m_hWnd;
  }
  void TearDown() override { game.reset(); }

  // Opens the chat window as the game window does: created, then hidden.
  CVipmsgWnd* Open(int showOnLoad) {
    auto* w = new CVipmsgWnd(host, game.get(), kChatUrl, showOnLoad, [this] { ++offlineReports; });
    if (!w->Create()) {
      delete w;
      return nullptr;
    }
    w->ShowWindow(SW_HIDE);
    game->chat = w;
    desk->Pump();
    return w;
  }
  // Opened with show-on-load and its page loaded: on screen.
  CVipmsgWnd* OpenShown() {
    CVipmsgWnd* w = Open(1);
    if (!w) return nullptr;
    Page(w)->FinishNavigation(L"<html><body>chat</body></html>");
    desk->Pump();
    return w;
  }
  static headless::HeadlessBrowser* Page(CVipmsgWnd* w) { return headless::Browser(w->m_hWnd); }
  ARGB Pixel(CVipmsgWnd* w, POINT p) const { return desk->PixelAt(w->m_hWnd, p.x, p.y); }
  RECT ChatRect(CVipmsgWnd* w) const {
    RECT r{};
    w->GetWindowRect(&r);
    return r;
  }

  headless::HeadlessBackend* desk = nullptr;
  StandInHost host;
  std::unique_ptr<StandInGame> game;
  int offlineReports = 0;
};

TEST_F(VipmsgWindow, CentredInTheGameWindowWithThePageBelowTheTitleBar) {
  CVipmsgWnd* chat = Open(0);
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(chat->GetParent(), game.get());
  EXPECT_TRUE(chat->GetExStyle() & WS_EX_TOOLWINDOW);
  EXPECT_EQ(ChatRect(chat), (RECT{kGameRect.left + 84, kGameRect.top + 13, kGameRect.left + 84 + 831,
                                  kGameRect.top + 13 + 673}));
  ASSERT_NE(Page(chat), nullptr);
  EXPECT_EQ(Page(chat)->Navigations(), std::vector<std::wstring>{kChatUrl});
  CWnd* control = CWnd::FromHandle(Page(chat)->Host());
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->GetDlgCtrlID(), 173u);
  EXPECT_EQ(control->GetParent(), chat);
  RECT inChat{};
  control->GetWindowRect(&inChat);
  const RECT chatRect = ChatRect(chat);
  EXPECT_EQ(inChat, (RECT{chatRect.left, chatRect.top + 30, chatRect.right, chatRect.bottom}));
  VARIANT_BOOL silent = VARIANT_FALSE;
  chat->GetBrowser()->get_Silent(&silent);
  EXPECT_EQ(silent, VARIANT_TRUE);
  ASSERT_TRUE(Page(chat)->FinishNavigation());
  EXPECT_TRUE(Page(chat)->HasExternal());
  EXPECT_FALSE(Page(chat)->ScrollBarsShown());
  EXPECT_FALSE(Page(chat)->RightClick());
  EXPECT_EQ(chat->TitleText(), L"连接客服中...");
  EXPECT_EQ(chat->CloseButtonRect(), (RECT{791, 2, 831, 22}));
}

TEST_F(VipmsgWindow, ShownAtDocumentCompleteOnlyWithShowOnLoad) {
  struct Case {
    int showOnLoad;
    bool loads;  // the page loads, or fails to load
    bool shown;
  } cases[] = {{1, true, true}, {0, true, false}, {1, false, false}, {0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "show-on-load " << c.showOnLoad << (c.loads ? " loads" : " fails"));
    CVipmsgWnd* chat = Open(c.showOnLoad);
    ASSERT_NE(chat, nullptr);
    EXPECT_FALSE(IsWindowVisible(chat->m_hWnd));
    if (c.loads) {
      ASSERT_TRUE(Page(chat)->FinishNavigation());
    } else {
      ASSERT_TRUE(Page(chat)->FailNavigation(404));
    }
    desk->Pump();
    EXPECT_EQ(IsWindowVisible(chat->m_hWnd) != FALSE, c.shown);
    // A later load of the page changes nothing for a window kept hidden.
    Page(chat)->LoadPage(L"http://kefu.example/kefu/chat/?uid=abc&n=2");
    desk->Pump();
    EXPECT_EQ(IsWindowVisible(chat->m_hWnd) != FALSE, c.shown || (c.showOnLoad && !c.loads));
    game->CloseChat();
  }
}

TEST_F(VipmsgWindow, TitleFromThePageThroughTheBridge) {
  struct Case {
    const char* name;
    std::wstring payload;
    std::wstring title;
    int offline;  // reports of an offline service to the game window
  } cases[] = {
      {"online", L"小暮|在线|", L"我正在和[小暮]聊天", 0},
      {"undefined agent online", L"undefined|在线|", L"我正在和[客服不在线]聊天", 0},
      {"no second bar", L"小暮|在线", L"小暮[离线]", 1},
      {"在线 not at the start", L"小暮|不在线|", L"小暮[离线]", 1},
      {"offline", L"小暮|离线|", L"小暮[离线]", 1},
      {"no bar: unchanged", L"小暮在线", L"连接客服中...", 0},
      {"empty: unchanged", L"", L"连接客服中...", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    offlineReports = 0;
    CVipmsgWnd* chat = OpenShown();
    ASSERT_NE(chat, nullptr);
    const int presents = desk->View(chat->m_hWnd)->presents;
    headless::ExternalResult r = Page(chat)->CallExternal(L"WD_JAPI", {L"DialogBoxTopInfo", c.payload});
    EXPECT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.vt, VT_EMPTY);
    EXPECT_EQ(chat->TitleText(), c.title);
    EXPECT_EQ(offlineReports, c.offline);
    desk->Pump();
    // The whole window is drawn again.
    EXPECT_GT(desk->View(chat->m_hWnd)->presents, presents);
    EXPECT_EQ(game->closeMessages, 0);
    game->CloseChat();
  }
}

// The title is drawn in black from (35, 10) as far as the text reaches, and nowhere after it.
TEST_F(VipmsgWindow, TitleTextIsDrawnWhereItBelongs) {
  CVipmsgWnd* chat = OpenShown();
  ASSERT_NE(chat, nullptr);
  for (const std::wstring payload : {L"小暮|在线|", L"客服小暮与客服阿沼|离线|", L"|在线|"}) {
    Page(chat)->CallExternal(L"WD_JAPI", {L"DialogBoxTopInfo", payload});
    desk->Pump();
    const std::wstring title = chat->TitleText();
    SCOPED_TRACE(testing::Message() << "title of " << title.size() << " characters");
    Surface scratch(1, 1);
    const SIZE extent = Graphics(scratch).MeasureString(title, Font(FontFamily(L"宋体"), 13, FontStyle::Bold));
    ASSERT_GT(extent.cx, 30);
    int darkInside = 0, darkAfter = 0;
    for (int y = 10; y < 26; ++y) {
      for (int x = 35; x < 35 + extent.cx; ++x) darkInside += Dark(Pixel(chat, {x, y}));
      for (int x = 35 + extent.cx + 3; x < 785; ++x) darkAfter += Dark(Pixel(chat, {x, y}));
    }
    EXPECT_GT(darkInside, 20);
    EXPECT_EQ(darkAfter, 0);
    // Nothing of the title above its top.
    for (int x = 35; x < 35 + extent.cx; ++x) EXPECT_FALSE(Dark(Pixel(chat, {x, 6}))) << x;
  }
}

TEST_F(VipmsgWindow, TitleBarPictures) {
  CVipmsgWnd* chat = OpenShown();
  ASSERT_NE(chat, nullptr);
  // The background: light over the bar, its dark lower edge in the bar's last row.
  const ARGB bar = Pixel(chat, kTitleBarSpot);
  const ARGB edge = Pixel(chat, {kTitleBarSpot.x, 29});
  EXPECT_GT(Channel(bar, 16), 200);
  EXPECT_LT(Channel(edge, 16), Channel(bar, 16) - 60);
  // The icon: the green of the shield near its top, the bar's background left of it.
  const ARGB icon = Pixel(chat, {20, 5});
  EXPECT_GT(Channel(icon, 8), Channel(icon, 16) + 50) << std::hex << icon;
  EXPECT_GT(Channel(Pixel(chat, {5, 5}), 16), 200) << "left of the icon: the bar's background";
  // The close button shows the frame of its state, copied 1:1 from the strip: the cross of the
  // normal frame at the button's centre, the red face of the hover and pressed frames above it.
  auto strip = Image::FromResource(IDB_VIPMSG_CLOSE);
  ASSERT_NE(strip, nullptr);
  const POINT cross{20, 10}, face{20, 6};  // in a frame
  auto frame = [&](int state, POINT p) { return strip->Pixel(p.x, state * 20 + p.y); };
  auto shown = [&](POINT p) { return Pixel(chat, POINT{791 + p.x, 2 + p.y}); };
  ASSERT_EQ(frame(0, cross) >> 24, 0xFFu);
  ASSERT_EQ(frame(1, face) >> 24, 0xFFu);
  ASSERT_EQ(frame(2, face) >> 24, 0xFFu);
  ASSERT_NE(frame(1, face), frame(2, face));
  EXPECT_EQ(shown(cross), frame(0, cross));
  EXPECT_NE(shown(face), frame(1, face));
  desk->MouseMove(chat->m_hWnd, kCloseCentre);
  EXPECT_EQ(shown(face), frame(1, face));
  desk->LButtonDown(chat->m_hWnd, kCloseCentre);
  EXPECT_EQ(shown(face), frame(2, face));
  desk->MouseMove(chat->m_hWnd, kTitleBarSpot);
  EXPECT_EQ(shown(cross), frame(0, cross));
  EXPECT_NE(shown(face), frame(1, face));
  EXPECT_NE(shown(face), frame(2, face));
}

TEST_F(VipmsgWindow, CloseButton) {
  enum Kind { Move, Down, Up };
  struct Step {
    Kind kind;
    POINT at;
    int state;  // afterwards
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool closes;
  } cases[] = {
      {"press and release inside", {{Move, kCloseCentre, 1}, {Down, kCloseCentre, 2}, {Up, kCloseCentre, 0}}, true},
      {"press inside, release outside",
       {{Move, kCloseCentre, 1}, {Down, kCloseCentre, 2}, {Move, {780, 12}, 0}, {Up, {780, 12}, 0}},
       false},
      {"edges: left column and bottom row belong to the button",
       {{Move, {791, 21}, 1}, {Down, {791, 21}, 2}, {Up, {830, 2}, 0}},
       true},
      {"hover and leave through the left", {{Move, kCloseCentre, 1}, {Move, {790, 12}, 0}}, false},
      {"hover and leave below", {{Move, {811, 21}, 1}, {Move, {811, 22}, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVipmsgWnd* chat = OpenShown();
    ASSERT_NE(chat, nullptr);
    const HWND chatWnd = chat->m_hWnd;
    game->closeMessages = 0;
    for (const Step& s : c.steps) {
      if (s.kind == Move) desk->MouseMove(chatWnd, s.at);
      if (s.kind == Down) desk->LButtonDown(chatWnd, s.at);
      if (s.kind == Up) {
        // The close message is posted: the window is still there when the release returns.
        desk->LButtonUp(chatWnd, s.at);
        if (!IsWindow(chatWnd)) break;
      }
      EXPECT_EQ(chat->CloseButtonState(), s.state) << s.at.x << "," << s.at.y;
    }
    EXPECT_EQ(game->closeMessages, c.closes ? 1 : 0);
    EXPECT_EQ(IsWindow(chatWnd) != FALSE, !c.closes);
    EXPECT_EQ(game->chat != nullptr, !c.closes);
    EXPECT_EQ(desk->moveDrags, 0);
    game->CloseChat();
  }
}

TEST_F(VipmsgWindow, PressOutsideTheButtonDragsTheWindowInsideTheGameWindow) {
  CVipmsgWnd* chat = OpenShown();
  ASSERT_NE(chat, nullptr);
  const RECT gameBefore = [&] {
    RECT r{};
    game->GetWindowRect(&r);
    return r;
  }();
  const RECT start = ChatRect(chat);
  desk->MouseMove(chat->m_hWnd, kTitleBarSpot);
  desk->LButtonDown(chat->m_hWnd, kTitleBarSpot);
  EXPECT_EQ(desk->moveDrags, 1);
  EXPECT_EQ(desk->lastMoveDrag, chat->m_hWnd) << "the chat window moves, not the game window";
  EXPECT_EQ(desk->DraggedChild(), chat->m_hWnd);
  // The pointer, in the game window's coordinates, moves 100 left and 50 down.
  const POINT grab{kChatInGame.x + kTitleBarSpot.x, kChatInGame.y + kTitleBarSpot.y};
  desk->MouseMove(game->m_hWnd, POINT{grab.x - 100, grab.y + 50});
  EXPECT_EQ(ChatRect(chat), (RECT{start.left - 100, start.top + 50, start.right - 100, start.bottom + 50}));
  // Past the game window's edge the window stops where the pointer leaves it.
  desk->MouseMove(game->m_hWnd, POINT{grab.x, -300});
  EXPECT_EQ(ChatRect(chat).top, start.top - grab.y);
  // The release ends the drag where it is; it is no click: the button never changed.
  desk->MouseMove(game->m_hWnd, POINT{grab.x + 20, grab.y + 10});
  desk->LButtonUp(game->m_hWnd, POINT{grab.x + 20, grab.y + 10});
  EXPECT_EQ(desk->DraggedChild(), nullptr);
  EXPECT_EQ(ChatRect(chat), (RECT{start.left + 20, start.top + 10, start.right + 20, start.bottom + 10}));
  EXPECT_EQ(chat->CloseButtonState(), 0);
  EXPECT_EQ(game->closeMessages, 0);
  RECT gameAfter{};
  game->GetWindowRect(&gameAfter);
  EXPECT_EQ(gameAfter, gameBefore);
  // The pointer is the window's own again, at its new place.
  desk->MouseMove(chat->m_hWnd, kCloseCentre);
  EXPECT_EQ(chat->CloseButtonState(), 1);
}

TEST_F(VipmsgWindow, KeysInTheirOrder) {
  struct Case {
    const char* name;
    UINT vk;
    bool alt;
    bool toPage;
    bool toGame;  // goes on to the game window's pre-translation
    int exitQuestions;
    bool toAccelerators;  // handed on to the browser's own key handling
  } cases[] = {
      {"Escape is kept from everyone", VK_ESCAPE, false, false, false, 0, false},
      {"Backspace goes on as usual, never as the browser's going back", VK_BACK, false, true, true, 0, false},
      {"Enter reaches the page only", VK_RETURN, false, true, false, 0, true},
      {"Alt+F4 asks to exit", VK_F4, true, false, false, 1, false},
      {"F4 alone is an ordinary key", VK_F4, false, true, true, 0, true},
      {"other keys go on", 'A', false, true, true, 0, true},
  };
  CVipmsgWnd* chat = OpenShown();
  ASSERT_NE(chat, nullptr);
  // Keys come to the browser's window, which has the focus, and pass the chat window on their way.
  const HWND control = Page(chat)->Host();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    desk->keysToPage.clear();
    desk->keysToAccelerators.clear();
    game->keys.clear();
    host.confirmExits = 0;
    desk->KeyDown(control, c.vk, c.alt);
    EXPECT_EQ(!desk->keysToPage.empty(), c.toPage);
    EXPECT_EQ(!desk->keysToAccelerators.empty(), c.toAccelerators);
    EXPECT_EQ(game->keys == std::vector<WPARAM>{c.vk}, c.toGame);
    EXPECT_EQ(game->keys.empty(), !c.toGame);
    EXPECT_EQ(host.confirmExits, c.exitQuestions);
    EXPECT_TRUE(IsWindow(chat->m_hWnd));
    EXPECT_TRUE(IsWindowVisible(chat->m_hWnd));
  }
  EXPECT_EQ(game->closeMessages, 0);
}

TEST_F(VipmsgWindow, PageClosingItsWindowAndApiCloseAskTheGameWindow) {
  struct Case {
    const char* name;
    bool byScript;  // window.close(), else window.external.API_close()
    bool gameWindow;
  } cases[] = {
      {"window.close()", true, true},
      {"API_close", false, true},
      {"window.close() without game window", true, false},
      {"API_close without game window", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game->closeMessages = 0;
    host.game = c.gameWindow ? game->m_hWnd : nullptr;
    CVipmsgWnd* chat = OpenShown();
    ASSERT_NE(chat, nullptr);
    const HWND chatWnd = chat->m_hWnd;
    if (c.byScript) {
      // The browser's own closing is cancelled: the page stays until the game window acts.
      EXPECT_FALSE(Page(chat)->ScriptClose());
    } else {
      EXPECT_EQ(Page(chat)->CallExternal(L"API_close", {}).hr, S_OK);
    }
    // Posted: nothing has happened when the page's call returns.
    EXPECT_EQ(game->closeMessages, 0);
    EXPECT_TRUE(IsWindow(chatWnd));
    desk->Pump();
    EXPECT_EQ(game->closeMessages, c.gameWindow ? 1 : 0);
    EXPECT_EQ(IsWindow(chatWnd) != FALSE, !c.gameWindow);
    game->CloseChat();
  }
}

TEST_F(VipmsgWindow, OtherBridgeCommandsChangeNothing) {
  CVipmsgWnd* chat = OpenShown();
  ASSERT_NE(chat, nullptr);
  for (const std::wstring command : {L"closedBox", L"CloseBindPage", L"AccountBindSuccess", L"ShowIM", L"openPay"}) {
    EXPECT_EQ(Page(chat)->CallExternal(L"WD_JAPI", {command, L"小暮|离线|"}).hr, S_OK);
  }
  desk->Pump();
  EXPECT_EQ(game->closeMessages, 0);
  EXPECT_EQ(chat->TitleText(), L"连接客服中...");
  EXPECT_EQ(offlineReports, 0);
  EXPECT_EQ(host.state.payUrl, L"");
  EXPECT_EQ(host.state.imRequest, L"");
  EXPECT_EQ(Page(chat)->CallExternal(L"WD_JAPI", {L"getApiVersion"}).text, L"1");
}

TEST_F(VipmsgWindow, NewWindowRequestsGoToTheDefaultBrowserOnlyWhenWebAddresses) {
  CVipmsgWnd* chat = OpenShown();
  ASSERT_NE(chat, nullptr);
  for (const WebAddressCase& c : WebAddressCases()) {
    SCOPED_TRACE(testing::PrintToString(c.address));
    desk->openedUrls.clear();
    // Cancelled in every case: the browser opens no window of its own.
    EXPECT_FALSE(Page(chat)->ClickLink(c.address, headless::LinkTarget::NewWindow));
    EXPECT_TRUE(Page(chat)->OpenedWindows().empty());
    EXPECT_EQ(desk->openedUrls, c.web ? std::vector<std::wstring>{c.address} : std::vector<std::wstring>{});
  }
  EXPECT_TRUE(IsWindowVisible(chat->m_hWnd));
}

TEST_F(VipmsgWindow, GameWindowGoingFirstTakesTheChatWindowWithIt) {
  CVipmsgWnd* chat = OpenShown();
  ASSERT_NE(chat, nullptr);
  const HWND chatWnd = chat->m_hWnd;
  game.reset();
  desk->Pump();
  EXPECT_FALSE(IsWindow(chatWnd));
}

}  // namespace
