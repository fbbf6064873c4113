// The access page dialog on the headless desktop with a stand-in launcher: the scriptable browser
// stand-in plays the access page, the stand-in host records what the dialog asks of the launcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "build_settings.h"
#include "headless/browser_headless.h"
#include "launcher_host/launcher_host.h"
#include "platform/app.h"
#include "platform/headless.h"
#include "platform/text.h"
#include "support/web_address_cases.h"
#include "web/failed_page.h"
#include "web/web_dlg.h"

using namespace platform;

namespace {

const std::wstring kSite = Utf8ToWide(DKMR_OPERATOR_SITE);
const std::wstring kAccess = kSite + L"/game/s/wdAccess/?name=dkmr&uid=abc&suid=123";

// A launcher stand-in: a log of what the dialog asked, and the shared state.
class StandInHost : public LauncherHost {
 public:
  std::vector<std::string> asked;
  SharedLauncherState state;
  // The shared state as the launcher saw it when the game was opened.
  std::wstring gameUrlAtOpen, captionAtOpen;

  void OpenGame() override {
    asked.push_back("OpenGame");
    gameUrlAtOpen = state.gameUrl;
    captionAtOpen = state.serverCaption;
  }
  void LeaveGame() override { asked.push_back("LeaveGame"); }
  platform::HWND GameWindowHandle() const override { return nullptr; }
  bool ReplaceBossKey(int) override { return true; }
  void StartChat() override { asked.push_back("StartChat"); }
  void ConfirmExit() override {
    asked.push_back("ConfirmExit");
    if (onConfirmExit) onConfirmExit();
  }
  // What the launcher does on the answer (OK closes it, and the dialog with it).
  std::function<void()> onConfirmExit;
  void AccessPageLoaded() override { asked.push_back("AccessPageLoaded"); }
  RECT AccessPageRect() const override { return RECT{255, 211, 805, 565}; }
  SharedLauncherState& Shared() override { return state; }
  int Count(const std::string& what) const { return static_cast<int>(std::count(asked.begin(), asked.end(), what)); }
};

// The document an inline (data:) address carries.
// Undoes percent-encoding of UTF-8 bytes.
std::wstring PercentDecoded(const std::wstring& text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'%' && i + 2 < text.size()) {
      bytes += static_cast<char>(std::stoi(WideToUtf8(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      bytes += static_cast<char>(text[i]);
    }
  }
  return Utf8ToWide(bytes);
}

class AccessDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    desk = &headless::Install();
    headless::InstallBrowserBackend();
    host.state.userId = L"abc";
    host.state.secondUserId = L"123";
    ASSERT_TRUE(owner.CreateEx(0, L"owner", WS_POPUP | WS_VISIBLE, RECT{100, 100, 1160, 762}, nullptr));
  }

  // As the launcher creates it: modeless from its template, then hidden.
  bool CreateDialog() {
    dlg = new CWebDlg(host, &owner);
    if (!dlg->Create(IDD_WEB_DLG, &owner)) {
      dlg = nullptr;  // it has deleted itself
      return false;
    }
    dlgHwnd = dlg->m_hWnd;
    dlg->ShowWindow(SW_HIDE);
    return IsWindow(dlgHwnd) != FALSE;
  }

  headless::HeadlessBrowser* Page() { return headless::Browser(dlgHwnd); }

  void TearDown() override {
    if (dlg && IsWindow(dlgHwnd)) dlg->OnCancel();
    if (owner.m_hWnd) owner.DestroyWindow();
  }

  headless::HeadlessBackend* desk = nullptr;
  StandInHost host;
  CWnd owner;
  CWebDlg* dlg = nullptr;
  HWND dlgHwnd = nullptr;
};

TEST_F(AccessDialog, InitialisationLoadsTheAccessPageSilently) {
  ASSERT_TRUE(CreateDialog());
  ASSERT_NE(Page(), nullptr);
  EXPECT_EQ(Page()->Navigations(), std::vector<std::wstring>{kAccess});
  EXPECT_EQ(dlg->AccessAddress(), kAccess);
  ASSERT_NE(dlg->GetBrowser(), nullptr);
  VARIANT_BOOL silent = VARIANT_FALSE;
  dlg->GetBrowser()->get_Silent(&silent);
  EXPECT_EQ(silent, VARIANT_TRUE);
  CWnd* control = CWnd::FromHandle(Page()->Host());
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->GetDlgCtrlID(), 174u);
  EXPECT_TRUE(host.asked.empty());
}

TEST_F(AccessDialog, TheBrowserFillsTheDialogAfterEverySize) {
  ASSERT_TRUE(CreateDialog());
  CWnd* control = CWnd::FromHandle(Page()->Host());
  dlg->MoveWindow(255, 211, 550, 354);
  RECT r;
  control->GetClientRect(&r);
  EXPECT_EQ(r, (RECT{0, 0, 550, 354}));
  dlg->MoveWindow(0, 0, 300, 200);
  control->GetClientRect(&r);
  EXPECT_EQ(r, (RECT{0, 0, 300, 200}));
}

TEST_F(AccessDialog, EveryHtmlDocumentTellsTheLauncherAndTheDialogNeverShowsItself) {
  ASSERT_TRUE(CreateDialog());
  Page()->LoadOtherDocument(kSite + L"/error.txt");
  EXPECT_EQ(host.Count("AccessPageLoaded"), 0) << "not an HTML document";
  ASSERT_TRUE(Page()->LoadPage(kAccess));
  EXPECT_EQ(host.Count("AccessPageLoaded"), 1);
  Page()->LoadPage(kSite + L"/game/s/wdAccess/?again");
  EXPECT_EQ(host.Count("AccessPageLoaded"), 2);
  EXPECT_FALSE(dlg->IsWindowVisible()) << "showing it is the launcher's decision";
}

struct OpenGameCase {
  const wchar_t* payload;
  const wchar_t* gameUrl;
  const wchar_t* caption;
};

class OpenGameCommand : public AccessDialog, public ::testing::WithParamInterface<OpenGameCase> {};

TEST_P(OpenGameCommand, StoresAddressAndCaptionThenOpensTheGameInsideTheCall) {
  ASSERT_TRUE(CreateDialog());
  Page()->FinishNavigation();
  auto r = Page()->CallExternal(L"WD_JAPI", {L"OpenGame", GetParam().payload});
  EXPECT_EQ(r.hr, S_OK);
  EXPECT_EQ(host.Count("OpenGame"), 1);
  EXPECT_EQ(host.gameUrlAtOpen, GetParam().gameUrl) << "stored before the launcher is asked";
  EXPECT_EQ(host.captionAtOpen, GetParam().caption);
}

INSTANTIATE_TEST_SUITE_P(Payloads, OpenGameCommand,
                         ::testing::Values(OpenGameCase{L"http://g/play|x|S1 青龙", L"http://g/play", L"S1 青龙"},
                                           OpenGameCase{L"http://g/play", L"http://g/play", L""},
                                           OpenGameCase{L"A|B", L"A", L"B"},
                                           OpenGameCase{L"A|B|C|D", L"A", L"C|D"}));

TEST_F(AccessDialog, PageCommandsFeedTheLauncher) {
  ASSERT_TRUE(CreateDialog());
  Page()->FinishNavigation();
  host.asked.clear();
  Page()->CallExternal(L"wd_japi", {L"openPay", L"http://pay/?g=dkmr"});
  EXPECT_EQ(host.state.payUrl, L"http://pay/?g=dkmr");
  Page()->CallExternal(L"WD_JAPI", {L"openPay", L""});
  EXPECT_EQ(host.state.payUrl, L"") << "an empty payload clears the pay address";

  EXPECT_EQ(host.state.accountBound, 1);
  Page()->CallExternal(L"WD_JAPI", {L"ShowBindBtn", L""});
  EXPECT_EQ(host.state.accountBound, 0);

  Page()->CallExternal(L"WD_JAPI", {L"ShowIM", L"uid=abc&im=1"});
  EXPECT_EQ(host.state.imRequest, L"uid=abc&im=1");
  EXPECT_EQ(host.Count("StartChat"), 1);

  auto v = Page()->CallExternal(L"Wd_Japi", {L"getApiVersion"});
  EXPECT_EQ(v.text, L"1");
  // Commands this window does not serve change nothing.
  Page()->CallExternal(L"WD_JAPI", {L"AccountRegisterSuccess", L"x"});
  Page()->CallExternal(L"WD_JAPI", {L"closedBox", L""});
  Page()->CallExternal(L"API_CLOSE", {});
  desk->Pump();
  EXPECT_TRUE(IsWindow(dlgHwnd));
  EXPECT_EQ(host.asked, (std::vector<std::string>{"StartChat"}));
}

TEST_F(AccessDialog, AnAbsentPayloadIsAnEmptyOne) {
  ASSERT_TRUE(CreateDialog());
  Page()->FinishNavigation();
  host.state.payUrl = L"http://old/";
  VARIANT word = BstrVariant(L"openPay"), nothing;
  nothing.vt = VT_NULL;
  auto r = Page()->CallExternalValues(L"WD_JAPI", {word, nothing});
  EXPECT_EQ(r.hr, S_OK);
  EXPECT_EQ(host.state.payUrl, L"");
  VARIANT version = BstrVariant(L"getApiVersion"), undefined;
  r = Page()->CallExternalValues(L"WD_JAPI", {version, undefined});
  EXPECT_EQ(r.hr, S_OK);
  EXPECT_EQ(r.text, L"1");
}

TEST_F(AccessDialog, LinksWithTheClientMarkers) {
  ASSERT_TRUE(CreateDialog());
  Page()->FinishNavigation();
  const std::wstring page = Page()->CurrentUrl();

  // In a new window: only stored.
  EXPECT_FALSE(Page()->ClickLink(L"http://g/play?client=1&s=2", headless::LinkTarget::NewWindow));
  EXPECT_EQ(host.state.gameUrl, L"http://g/play?client=1&s=2");
  EXPECT_EQ(host.Count("OpenGame"), 0);
  EXPECT_TRUE(desk->openedUrls.empty());
  EXPECT_EQ(Page()->CurrentUrl(), page);

  // In place with the spaced marker: stored and the game opens; the navigation goes on.
  EXPECT_TRUE(Page()->ClickLink(L"http://g/play?client = 1&s=3", headless::LinkTarget::SamePage));
  EXPECT_EQ(host.gameUrlAtOpen, L"http://g/play?client = 1&s=3");
  EXPECT_EQ(host.Count("OpenGame"), 1);
  EXPECT_EQ(dlg->CurrentUrl(), L"http://g/play?client = 1&s=3");
}

TEST_F(AccessDialog, OtherNewWindowsGoToTheDefaultBrowserOnlyWhenWebAddresses) {
  ASSERT_TRUE(CreateDialog());
  Page()->FinishNavigation();
  const std::wstring page = Page()->CurrentUrl();
  std::vector<std::wstring> opened;
  for (const WebAddressCase& c : WebAddressCases()) {
    EXPECT_FALSE(Page()->ClickLink(c.address, headless::LinkTarget::NewWindow)) << "always cancelled";
    if (c.web) opened.push_back(c.address);
  }
  EXPECT_FALSE(Page()->ClickLink(L"client = 1", headless::LinkTarget::NewWindow));
  EXPECT_EQ(desk->openedUrls, opened);
  EXPECT_EQ(Page()->CurrentUrl(), page);
  EXPECT_EQ(host.Count("OpenGame"), 0);
}

TEST_F(AccessDialog, KeysNeverCloseTheDialogAndAltF4AsksTheLauncher) {
  ASSERT_TRUE(CreateDialog());
  Page()->FinishNavigation();
  dlg->ShowWindow(SW_SHOW);
  HWND control = Page()->Host();
  desk->KeyDown(control, VK_ESCAPE);
  desk->KeyDown(control, VK_F5);
  desk->Pump();
  EXPECT_TRUE(IsWindow(dlgHwnd));
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(Page()->Refreshes(), 0) << "F5 does not reload";
  EXPECT_EQ(host.Count("ConfirmExit"), 0);

  desk->KeyDown(control, VK_F4, true);
  desk->Pump();
  EXPECT_EQ(host.Count("ConfirmExit"), 1);
  EXPECT_TRUE(IsWindow(dlgHwnd));

  // The window manager's close request asks the same question.
  NotifyCloseRequest(dlgHwnd);
  desk->Pump();
  EXPECT_EQ(host.Count("ConfirmExit"), 2);
  EXPECT_TRUE(IsWindow(dlgHwnd));
}

// The access page gets its typing, Tab, Enter and clipboard keys through the browser's accelerators;
// the keys the dialog keeps back (Backspace, which would go back a page, and F5) never get there.
TEST_F(AccessDialog, KeysTheDialogKeepsBackNeverReachTheBrowsersAccelerators) {
  ASSERT_TRUE(CreateDialog());
  Page()->FinishNavigation();
  dlg->ShowWindow(SW_SHOW);
  const HWND control = Page()->Host();
  struct Case {
    const char* name;
    UINT key;
    bool ctrl;
    bool toAccelerators;
  };
  const Case cases[] = {
      {"Backspace", VK_BACK, false, false}, {"F5", VK_F5, false, false},    {"Escape", VK_ESCAPE, false, false},
      {"A", 'A', false, true},              {"Tab", 0x09, false, true},    {"Enter", VK_RETURN, false, true},
      {"Ctrl+V", 'V', true, true},          {"Left", 0x25, false, true},
  };
  for (const Case& c : cases) {
    desk->SetKeyDown(VK_CONTROL, c.ctrl);
    desk->keysToAccelerators.clear();
    desk->KeyDown(control, c.key);
    desk->Pump();
    EXPECT_EQ(!desk->keysToAccelerators.empty(), c.toAccelerators) << c.name;
  }
  desk->SetKeyDown(VK_CONTROL, false);
  EXPECT_TRUE(IsWindow(dlgHwnd));
}

// The desktop's close request answered OK: the launcher's closing takes the dialog down and deletes
// it while the dialog's own close handling is still running.
TEST_F(AccessDialog, CloseRequestConfirmedDeletesTheDialogInsideItsOwnHandler) {
  ASSERT_TRUE(CreateDialog());
  Page()->FinishNavigation();
  HWND control = Page()->Host();
  host.onConfirmExit = [this] { dlg->OnCancel(); };
  NotifyCloseRequest(dlgHwnd);
  desk->Pump();
  EXPECT_EQ(host.Count("ConfirmExit"), 1);
  EXPECT_FALSE(IsWindow(dlgHwnd));
  EXPECT_FALSE(IsWindow(control));
  dlg = nullptr;
}

// The reload after a game loads the access address itself: a page that navigated in place to an
// address opening the game must not open it again.
TEST_F(AccessDialog, ReloadLoadsTheAccessAddressNotTheCurrentPage) {
  ASSERT_TRUE(CreateDialog());
  Page()->FinishNavigation();
  ASSERT_TRUE(Page()->ClickLink(L"http://g/play?client = 1", headless::LinkTarget::SamePage));
  ASSERT_EQ(host.Count("OpenGame"), 1);
  dlg->ReloadAccessPage();
  EXPECT_EQ(Page()->PendingUrl(), kAccess);
  ASSERT_TRUE(Page()->FinishNavigation());
  EXPECT_EQ(host.Count("OpenGame"), 1);
  EXPECT_EQ(dlg->CurrentUrl(), kAccess);
}

// A page that cannot be loaded is replaced by our own, which counts as a loaded page; its link
// loads the access address again.
TEST_F(AccessDialog, AFailedLoadShowsOurPageWithARetryLink) {
  ASSERT_TRUE(CreateDialog());
  ASSERT_TRUE(Page()->FailNavigation(-1));
  EXPECT_EQ(host.Count("AccessPageLoaded"), 0);
  const std::wstring ownPage = Page()->PendingUrl();
  ASSERT_EQ(ownPage, FailedPageAddress(kAccess)) << "our own page is loading";
  if (ownPage.rfind(L"data:text/html;charset=utf-8,", 0) == 0) {
    std::wstring amp = kAccess;
    for (size_t at = amp.find(L'&'); at != std::wstring::npos; at = amp.find(L'&', at + 1)) amp.replace(at, 1, L"&amp;");
    EXPECT_NE(PercentDecoded(ownPage.substr(ownPage.find(L',') + 1)).find(L"<a id=\"retry\" href=\"" + amp + L"\">"),
              std::wstring::npos);
  } else {
    // Where the program carries the page (Windows), the address to retry follows the "#".
    ASSERT_EQ(ownPage.rfind(L"res://", 0), 0u) << WideToUtf8(ownPage);
    EXPECT_EQ(PercentDecoded(ownPage.substr(ownPage.find(L'#') + 1)), kAccess);
  }
  ASSERT_TRUE(Page()->FinishNavigation());
  EXPECT_EQ(host.Count("AccessPageLoaded"), 1) << "the dialog appears as after any page";

  ASSERT_TRUE(Page()->ClickLink(kAccess, headless::LinkTarget::SamePage));
  EXPECT_EQ(dlg->CurrentUrl(), kAccess);

  // Should our own page ever fail too, nothing loops.
  dlg->ReloadAccessPage();
  ASSERT_TRUE(Page()->FailNavigation(-1));
  ASSERT_FALSE(Page()->PendingUrl().empty());
  ASSERT_TRUE(Page()->FailNavigation(-1));
  EXPECT_TRUE(Page()->PendingUrl().empty());
}

TEST_F(AccessDialog, CancelTearsEverythingDown) {
  ASSERT_TRUE(CreateDialog());
  Page()->FinishNavigation();
  Page()->CallExternal(L"WD_JAPI", {L"getApiVersion"});
  HWND control = Page()->Host();
  dlg->OnCancel();
  EXPECT_FALSE(IsWindow(dlgHwnd));
  EXPECT_FALSE(IsWindow(control));
  EXPECT_EQ(headless::Browser(dlgHwnd), nullptr);
}

TEST_F(AccessDialog, WithoutABrowserTheDialogRemovesItself) {
  SetBrowserBackend(nullptr);
  EXPECT_FALSE(CreateDialog());
  EXPECT_TRUE(host.asked.empty());
}

}  // namespace
