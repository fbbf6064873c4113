// The pay and activation pop-ups over a stand-in game window on the headless desktop: the
// scriptable browser stand-in plays their pages, a stand-in launcher records what they ask.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_settings.h"
#include "headless/browser_headless.h"
#include "launcher_host/client_messages.h"
#include "platform/headless.h"
#include "platform/text.h"
#include "popups/popup_commands.h"
#include "support/stand_in_host.h"
#include "support/web_address_cases.h"

using namespace platform;

namespace {

// The game window as far as the pop-ups see it: it owns them and closes them on 1127 and 1128,
// and it logs the private messages and the keys that reach it.
class StandInGame : public CWnd {
 public:
  explicit StandInGame(StandInHost& host) : host_(host) {}
  ~StandInGame() override {
    popups::ClosePopup(pay);
    popups::ClosePopup(jihuo);
  }
  // Filled in by PayCommand and ActivationCommand through OpenPay and OpenJihuo, and null again
  // once the pop-up closes; the tests read these pointers to tell whether a pop-up is open.
  CPayWnd* pay = nullptr;
  CJihuoWnd* jihuo = nullptr;
  // Each WM_CLOSE_PAY or WM_CLOSE_ACTIVATION in arrival order, including one that finds no pop-up,
  // as the repeated close test shows with two entries.
  std::vector<UINT> privateMessages;
  // Key codes of WM_KEYDOWN and WM_SYSKEYDOWN seen by PreTranslateMessage, so the key test can
  // tell which keys a pop-up passed on to the game window.
  std::vector<WPARAM> keys;

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    // The message is logged before closing and then still goes on to CWnd::WindowProc; a close
    // message with no open pop-up is logged too and closes nothing.
    if (msg == WM_CLOSE_PAY || msg == WM_CLOSE_ACTIVATION) {
      privateMessages.push_back(msg);
      if (msg == WM_CLOSE_PAY) popups::ClosePopup(pay);
      if (msg == WM_CLOSE_ACTIVATION) popups::ClosePopup(jihuo);
    }
    return CWnd::WindowProc(msg, wParam, lParam);
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) keys.push_back(msg->wParam);
    return FALSE;
  }

 private:
  StandInHost& host_;
};

// Any web address serves here; the tests check that the pay pop-up's browser navigates to exactly
// this string.
const std::wstring kPayUrl = L"http://pay.example/order?id=7";
// The activation page the tests expect: the operator site from the build settings followed by a
// fixed path and query.
const std::wstring kJihuoUrl = Utf8ToWide(DKMR_OPERATOR_SITE) + L"/game/s/jihuo/?game=tvqn";

class Popups : public ::testing::Test {
 protected:
  // Each test gets a fresh headless desktop and game window; host.game is where the pop-ups'
  // bridge commands post, and payUrl makes the pay command load kPayUrl unless a test changes it.
  void SetUp() override {
    desk = &headless::Install();
    game = std::make_unique<StandInGame>(host);
    // A 1000 x 700 game window at (100, 50).
    ASSERT_TRUE(game->CreateEx(0, L"game", WS_POPUP | WS_VISIBLE, RECT{100, 50, 1100, 750}, nullptr));
    host.game = game->m_hWnd;
    host.state.payUrl = kPayUrl;
  }
  // Resetting runs StandInGame's destructor, which closes any pop-up a test left open before the
  // game window itself goes.
  void TearDown() override { game.reset(); }

  // The pump after the command handles anything queued during creation before the test looks; the
  // result is what the command left in game->pay, null when it opened no pop-up.
  CPayWnd* OpenPay() {
    popups::PayCommand(host, *game, game->pay);
    desk->Pump();
    return game->pay;
  }
  CJihuoWnd* OpenJihuo() {
    popups::ActivationCommand(host, *game, game->jihuo);
    desk->Pump();
    return game->jihuo;
  }
  static headless::HeadlessBrowser* BrowserOf(CWnd* w) { return headless::Browser(w->m_hWnd); }
  // A pop-up that was never opened counts as not visible, so tests can pass a null pointer.
  bool Visible(CWnd* w) const { return w && IsWindowVisible(w->m_hWnd); }

  headless::HeadlessBackend* desk = nullptr;
  StandInHost host;
  std::unique_ptr<StandInGame> game;
};

TEST_F(Popups, HiddenWhileLoadingShownAtDocumentCompleteInPlace) {
  struct Case {
    const char* name;
    std::function<CWebPopup*()> open;
    std::wstring page;
    RECT rect;  // in the game window's coordinates
    UINT controlId;
  } cases[] = {
      {"pay", [&] { return static_cast<CWebPopup*>(OpenPay()); }, kPayUrl, {600, 40, 838, 310}, 172},
      {"activation", [&] { return static_cast<CWebPopup*>(OpenJihuo()); }, kJihuoUrl, {260, 206, 739, 493}, 171},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWebPopup* popup = c.open();
    ASSERT_NE(popup, nullptr);
    headless::HeadlessBrowser* browser = BrowserOf(popup);
    ASSERT_NE(browser, nullptr);
    // Exactly one navigation, to the expected page: creating the pop-up starts its page load once.
    EXPECT_EQ(browser->Navigations(), std::vector<std::wstring>{c.page});
    EXPECT_EQ(popup->GetParent(), game.get());
    EXPECT_TRUE(popup->GetExStyle() & WS_EX_TOOLWINDOW);
    RECT r{};
    popup->GetWindowRect(&r);
    // For the pay case, the rectangle {600, 40, 838, 310} in game coordinates becomes {700, 90,
    // 938, 360} on screen, since the game window starts at (100, 50).
    EXPECT_EQ(r, (RECT{100 + c.rect.left, 50 + c.rect.top, 100 + c.rect.right, 50 + c.rect.bottom}));
    // Placed and sized already, but hidden until the document completes.
    EXPECT_FALSE(Visible(popup));
    // The page's pieces load (nothing shows), then its document completes.
    ASSERT_TRUE(browser->FinishNavigation(L"<html><title>t</title><body>page</body></html>"));
    desk->Pump();
    EXPECT_TRUE(Visible(popup));
    EXPECT_TRUE(browser->HasExternal());
    EXPECT_FALSE(browser->RightClick());
    EXPECT_FALSE(browser->ScrollBarsShown());
    // The browser is silent: a page's alert shows nothing.
    EXPECT_FALSE(browser->ScriptDialog(ScriptDialogKind::Alert, L"hello").shown);
  }
}

TEST_F(Popups, PageThatFailsToLoadClosesThePopupAndTheNextCommandOpensAFreshOne) {
  struct Case {
    const char* name;
    bool pay;
    UINT message;
  } cases[] = {{"pay", true, WM_CLOSE_PAY}, {"activation", false, WM_CLOSE_ACTIVATION}};
  for (const Case& c : cases) {
    // Two HTTP error statuses and one negative status; each must close the pop-up in the same way.
    for (int status : {404, 500, -2}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(status));
      // Cleared for each case so the check below sees only this pop-up's close message.
      game->privateMessages.clear();
      auto open = [&] { return c.pay ? static_cast<CWebPopup*>(OpenPay()) : static_cast<CWebPopup*>(OpenJihuo()); };
      CWebPopup* popup = open();
      ASSERT_NE(popup, nullptr);
      // The handle is kept because the pop-up object is gone after closing; IsWindow on it then
      // shows the window was destroyed.
      HWND popupWnd = popup->m_hWnd;
      // The engine reports the failed load, then its completion without a document.
      ASSERT_TRUE(BrowserOf(popup)->FailNavigation(status));
      // Still hidden right after the failure; the close itself reaches the game only when the
      // desktop pumps.
      EXPECT_FALSE(Visible(popup));
      desk->Pump();
      // Closed as by its page's own close command.
      EXPECT_EQ(game->privateMessages, std::vector<UINT>{c.message});
      EXPECT_FALSE(IsWindow(popupWnd));
      EXPECT_EQ(c.pay ? static_cast<void*>(game->pay) : static_cast<void*>(game->jihuo), nullptr);
      // The next press tries again: a fresh pop-up loading the page.
      CWebPopup* again = open();
      ASSERT_NE(again, nullptr);
      EXPECT_EQ(BrowserOf(again)->Navigations(), std::vector<std::wstring>{c.pay ? kPayUrl : kJihuoUrl});
      ASSERT_TRUE(BrowserOf(again)->FinishNavigation());
      desk->Pump();
      EXPECT_TRUE(Visible(again));
      // Both are closed so the next status starts with no pop-up and the command has to create a
      // fresh one.
      popups::ClosePopup(game->pay);
      popups::ClosePopup(game->jihuo);
    }
  }
}

TEST_F(Popups, BridgeOperationsPostToTheGameWindowAndOnlyInTheirOwnPopup) {
  struct Case {
    const char* name;
    bool pay;               // which pop-up's page calls
    std::wstring command;
    std::vector<UINT> messages;
    int accountBound;       // the flag afterwards (it starts at 0)
    bool popupRemains;
  } cases[] = {
      {"pay closes itself", true, L"closedBox", {WM_CLOSE_PAY}, 0, false},
      {"pay cannot close the activation page", true, L"CloseBindPage", {}, 0, true},
      {"pay cannot bind", true, L"AccountBindSuccess", {}, 0, true},
      {"activation closes itself", false, L"CloseBindPage", {WM_CLOSE_ACTIVATION}, 0, false},
      {"activation binds and stays", false, L"AccountBindSuccess", {}, 1, true},
      {"activation cannot close the pay page", false, L"closedBox", {}, 0, true},
      {"API_close closes neither", false, L"", {}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game->privateMessages.clear();
    // Reset for each case so the expected flag reflects only this case's command.
    host.state.accountBound = 0;
    CWebPopup* popup = c.pay ? static_cast<CWebPopup*>(OpenPay()) : static_cast<CWebPopup*>(OpenJihuo());
    ASSERT_NE(popup, nullptr);
    HWND popupWnd = popup->m_hWnd;
    headless::HeadlessBrowser* browser = BrowserOf(popup);
    browser->FinishNavigation();
    desk->Pump();
    // An empty command selects the API_close call instead of a WD_JAPI call with the command and
    // one extra argument.
    headless::ExternalResult r = c.command.empty() ? browser->CallExternal(L"API_close", {})
                                                   : browser->CallExternal(L"WD_JAPI", {c.command, L"x"});
    EXPECT_EQ(r.hr, S_OK);
    // Posted, not sent: nothing has happened yet when the page's call returns.
    EXPECT_TRUE(game->privateMessages.empty());
    EXPECT_TRUE(IsWindow(popupWnd));
    desk->Pump();
    EXPECT_EQ(game->privateMessages, c.messages);
    EXPECT_EQ(host.state.accountBound, c.accountBound);
    // A pop-up remains exactly when its command did not close it: every refused case, and the
    // binding case, which turns accountBound to 1 instead.
    EXPECT_EQ(IsWindow(popupWnd) != FALSE, c.popupRemains);
    EXPECT_EQ((c.pay ? static_cast<void*>(game->pay) : static_cast<void*>(game->jihuo)) != nullptr, c.popupRemains);
    popups::ClosePopup(game->pay);
    popups::ClosePopup(game->jihuo);
  }
}

TEST_F(Popups, RepeatedCloseCommandFindsNoPopupTheSecondTime) {
  CJihuoWnd* jihuo = OpenJihuo();
  headless::HeadlessBrowser* browser = BrowserOf(jihuo);
  browser->FinishNavigation();
  desk->Pump();
  // Both calls come before any pump, so both close messages are queued while the pop-up still
  // exists; the second reaches the game after the first has closed it and finds no pop-up.
  browser->CallExternal(L"WD_JAPI", {L"CloseBindPage", L""});
  browser->CallExternal(L"WD_JAPI", {L"CloseBindPage", L""});
  desk->Pump();
  EXPECT_EQ(game->privateMessages, (std::vector<UINT>{WM_CLOSE_ACTIVATION, WM_CLOSE_ACTIVATION}));
  EXPECT_EQ(game->jihuo, nullptr);
  // The next command opens a fresh pop-up.
  EXPECT_NE(OpenJihuo(), nullptr);
}

TEST_F(Popups, WithoutGameWindowTheCloseMessageGoesNowhere) {
  CPayWnd* pay = OpenPay();
  // Clearing the host's game window after the pop-up opened leaves the bridge nowhere to post, so
  // no message is logged and game->pay keeps the same pop-up.
  host.game = nullptr;
  BrowserOf(pay)->CallExternal(L"WD_JAPI", {L"closedBox", L""});
  desk->Pump();
  EXPECT_TRUE(game->privateMessages.empty());
  EXPECT_EQ(game->pay, pay);
}

TEST_F(Popups, NewWindowRequests) {
  // The pay pop-up sends web addresses to the default browser and drops everything else; the
  // activation pop-up drops them all.
  struct Case {
    bool pay;
    std::wstring url;
    bool opened;
  };
  std::vector<Case> cases;
  // Every shared address case goes to the pay pop-up with its expected web flag; the activation
  // pop-up gets one plain http address, which it must still drop.
  for (const WebAddressCase& c : WebAddressCases()) cases.push_back({true, c.address, c.web});
  cases.push_back({false, L"http://op.example/help", false});
  for (const Case& c : cases) {
    SCOPED_TRACE((c.pay ? "pay " : "activation ") + testing::PrintToString(c.url));
    desk->openedUrls.clear();
    CWebPopup* popup = c.pay ? static_cast<CWebPopup*>(OpenPay()) : static_cast<CWebPopup*>(OpenJihuo());
    headless::HeadlessBrowser* browser = BrowserOf(popup);
    browser->FinishNavigation();
    // The request is cancelled in every case: the browser opens no window of its own.
    EXPECT_FALSE(browser->ClickLink(c.url, headless::LinkTarget::NewWindow));
    EXPECT_TRUE(browser->OpenedWindows().empty());
    // Only a web address in the pay pop-up reaches the default browser, and then just once.
    EXPECT_EQ(desk->openedUrls, c.opened ? std::vector<std::wstring>{c.url} : std::vector<std::wstring>{});
    popups::ClosePopup(game->pay);
    popups::ClosePopup(game->jihuo);
  }
}

TEST_F(Popups, OnlyAWebPayAddressIsLoadedElseTheDefaultPayPageOpens) {
  std::wstring payHost = Utf8ToWide(DKMR_PAY_SITE);
  // The pay site may end in a slash; trimming it keeps exactly one slash before the default page's
  // query.
  if (!payHost.empty() && payHost.back() == L'/') payHost.pop_back();
  for (const WebAddressCase& c : WebAddressCases()) {
    SCOPED_TRACE(testing::PrintToString(c.address));
    desk->openedUrls.clear();
    host.state.payUrl = c.address;
    CPayWnd* pay = OpenPay();
    // A web address is loaded in a pop-up; anything else opens no pop-up and sends the default pay
    // page to the default browser instead.
    if (c.web) {
      ASSERT_NE(pay, nullptr);
      EXPECT_EQ(BrowserOf(pay)->Navigations(), std::vector<std::wstring>{c.address});
      EXPECT_TRUE(desk->openedUrls.empty());
    } else {
      EXPECT_EQ(pay, nullptr);
      EXPECT_EQ(desk->openedUrls, std::vector<std::wstring>{payHost + L"/?g=dkmr"});
    }
    popups::ClosePopup(game->pay);
  }
}

TEST_F(Popups, KeysEscapeSwallowedAltF4AsksToExitOthersGoOn) {
  for (bool pay : {true, false}) {
    SCOPED_TRACE(pay ? "pay" : "activation");
    CWebPopup* popup = pay ? static_cast<CWebPopup*>(OpenPay()) : static_cast<CWebPopup*>(OpenJihuo());
    BrowserOf(popup)->FinishNavigation();
    desk->Pump();
    game->keys.clear();
    // All three recorders are reset for each pop-up so the counts below belong to this pop-up
    // alone.
    host.confirmExits = 0;
    desk->keysToPage.clear();
    // Escape reaches neither the game nor the page, and the pop-up stays open and visible.
    desk->KeyDown(popup->m_hWnd, VK_ESCAPE);
    EXPECT_TRUE(game->keys.empty());
    EXPECT_TRUE(desk->keysToPage.empty()) << "the page never sees Escape";
    EXPECT_TRUE(IsWindow(popup->m_hWnd));
    EXPECT_TRUE(Visible(popup));
    // With the true flag this is the Alt+F4 of the test's name: it asks the host once to confirm
    // the exit and reaches neither the game nor the page.
    desk->KeyDown(popup->m_hWnd, VK_F4, true);
    EXPECT_EQ(host.confirmExits, 1);
    EXPECT_TRUE(game->keys.empty());
    // Any other key takes the ordinary way, on to the game window.
    desk->KeyDown(popup->m_hWnd, 'A');
    EXPECT_EQ(game->keys, std::vector<WPARAM>{'A'});
    EXPECT_EQ(desk->keysToPage, (std::vector<std::pair<UINT, UINT>>{{WM_KEYDOWN, 'A'}}));
    EXPECT_EQ(host.confirmExits, 1);
    popups::ClosePopup(game->pay);
    popups::ClosePopup(game->jihuo);
  }
}

TEST_F(Popups, PayCommandOnePopupAtATimeAndTheDefaultPageWithoutAddress) {
  CPayWnd* first = OpenPay();
  ASSERT_NE(first, nullptr);
  // Repeating the command while a pay pop-up exists returns the same object, whether it is still
  // loading or already shown.
  EXPECT_EQ(OpenPay(), first);  // still loading: nothing new
  BrowserOf(first)->FinishNavigation();
  EXPECT_EQ(OpenPay(), first);  // shown: nothing new
  // The activation pop-up is separate from the pay one: it opens beside it, and repeating its
  // command returns the same object too.
  EXPECT_EQ(OpenJihuo(), game->jihuo);
  CJihuoWnd* jihuo = game->jihuo;
  EXPECT_EQ(OpenJihuo(), jihuo);
  BrowserOf(first)->CallExternal(L"WD_JAPI", {L"closedBox", L""});
  desk->Pump();
  // Closing the pay pop-up leaves the activation one untouched, and no address has gone to the
  // default browser so far.
  EXPECT_EQ(game->pay, nullptr);
  EXPECT_EQ(game->jihuo, jihuo);
  EXPECT_TRUE(desk->openedUrls.empty());

  // No pay address: the default pay page in the default browser, no pop-up.
  host.state.payUrl.clear();
  EXPECT_EQ(OpenPay(), nullptr);
  std::wstring payHost = Utf8ToWide(DKMR_PAY_SITE);
  if (!payHost.empty() && payHost.back() == L'/') payHost.pop_back();
  EXPECT_EQ(desk->openedUrls, std::vector<std::wstring>{payHost + L"/?g=dkmr"});
  // A pay address that is no web page is never loaded with the bridge: the default page again.
  host.state.payUrl = L"file:///etc/passwd";
  EXPECT_EQ(OpenPay(), nullptr);
  // Each fallback opens the default page again, so the list grows by one entry per attempt.
  EXPECT_EQ(desk->openedUrls, (std::vector<std::wstring>{payHost + L"/?g=dkmr", payHost + L"/?g=dkmr"}));
  // With an address again, a fresh pop-up.
  host.state.payUrl = kPayUrl;
  CPayWnd* again = OpenPay();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(BrowserOf(again)->Navigations(), std::vector<std::wstring>{kPayUrl});
}

TEST_F(Popups, CloseMessageWithoutPopupChangesNothing) {
  // SendMessage handles each message at once; with no pop-up open the handler logs it and closes
  // nothing, and the game window stays.
  game->SendMessage(WM_CLOSE_PAY);
  game->SendMessage(WM_CLOSE_ACTIVATION);
  EXPECT_EQ(game->pay, nullptr);
  EXPECT_EQ(game->jihuo, nullptr);
  EXPECT_TRUE(IsWindow(game->m_hWnd));
}

TEST_F(Popups, GameWindowGoingFirstTakesThePopupsWithIt) {
  CPayWnd* pay = OpenPay();
  CJihuoWnd* jihuo = OpenJihuo();
  HWND payWnd = pay->m_hWnd, jihuoWnd = jihuo->m_hWnd;
  // The game window goes while both pop-ups are open; the pump lets any pending destruction finish
  // before their handles are checked.
  game.reset();
  desk->Pump();
  EXPECT_FALSE(IsWindow(payWnd));
  EXPECT_FALSE(IsWindow(jihuoWnd));
}

}  // namespace
