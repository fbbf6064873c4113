// The access page dialog over a real launcher on the headless desktop, with the scriptable
// browser stand-in playing the access page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "headless/browser_headless.h"
#include "platform/app.h"
#include "platform/headless.h"
#include "platform/text.h"
#include "shell/main_wnd.h"
#include "web/web_dlg.h"

using namespace platform;

namespace {

const std::wstring kSite = Utf8ToWide(DKMR_OPERATOR_SITE);

// The launcher, logging the private messages and closes it receives.
class SpyLauncher : public CMainWnd {
 public:
  SpyLauncher() : CMainWnd(0) {}
  std::vector<UINT> seen;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_OPEN_GAME || msg == WM_START_IM || msg == WM_CLOSE) seen.push_back(msg);
    return CMainWnd::WindowProc(msg, wParam, lParam);
  }
  int Count(UINT msg) const { return static_cast<int>(std::count(seen.begin(), seen.end(), msg)); }
};

class AccessDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(IniPath(), std::ios::trunc) << "[dkmr]\nstart=1\nuid=abc\nfilename=123\nhotkey=-1\n";
    desk = &headless::Install();
    headless::InstallBrowserBackend();
  }

  // A normal start: the launcher creates its access dialog and shows itself.
  bool CreateDialog() {
    launcher = new SpyLauncher;
    if (!IsWindow(launcher->m_hWnd)) return false;
    launcher->ShowWindow(SW_SHOW);
    desk->Pump();
    dlg = launcher->m_pAccessDlg;
    if (!dlg) return false;
    dlgHwnd = dlg->m_hWnd;
    return IsWindow(dlgHwnd) != FALSE;
  }

  headless::HeadlessBrowser* Page() { return headless::Browser(dlgHwnd); }

  void TearDown() override {
    if (launcher && IsWindow(launcher->m_hWnd)) launcher->SendMessage(WM_CLOSE);
    delete launcher;
    std::filesystem::remove(IniPath());
  }

  static std::string IniPath() { return WideToUtf8(GetProgramFolder()) + "static.ini"; }

  headless::HeadlessBackend* desk = nullptr;
  SpyLauncher* launcher = nullptr;
  CWebDlg* dlg = nullptr;
  HWND dlgHwnd = nullptr;
};

TEST_F(AccessDialog, InitialisationLoadsTheAccessPageSilently) {
  ASSERT_TRUE(CreateDialog());
  ASSERT_NE(Page(), nullptr);
  EXPECT_EQ(Page()->Navigations(),
            std::vector<std::wstring>{kSite + L"/game/s/wdAccess/?name=dkmr&uid=abc&suid=123"});
  ASSERT_NE(dlg->GetBrowser(), nullptr);
  VARIANT_BOOL silent = VARIANT_FALSE;
  dlg->GetBrowser()->get_Silent(&silent);
  EXPECT_EQ(silent, VARIANT_TRUE);
  CWnd* control = CWnd::FromHandle(Page()->Host());
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->GetDlgCtrlID(), 174u);
  EXPECT_FALSE(dlg->IsWindowVisible()) << "hidden until the page has loaded";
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

TEST_F(AccessDialog, FirstShowingWaitsForTheFirstHtmlDocument) {
  ASSERT_TRUE(CreateDialog());
  ASSERT_EQ(launcher->m_bAccessPagePending, 1);
  Page()->LoadOtherDocument(kSite + L"/error.txt");
  EXPECT_FALSE(dlg->IsWindowVisible()) << "not an HTML document";
  EXPECT_EQ(launcher->m_bAccessPagePending, 1);
  ASSERT_TRUE(Page()->LoadPage(Page()->Navigations().back()));
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(launcher->m_bAccessPagePending, 0);
  // From then on only the launcher shows and hides it.
  dlg->ShowWindow(SW_HIDE);
  Page()->LoadPage(kSite + L"/game/s/wdAccess/?again");
  EXPECT_FALSE(dlg->IsWindowVisible());
}

struct OpenGameCase {
  const wchar_t* payload;
  const wchar_t* gameUrl;
  const wchar_t* caption;
};

class OpenGameCommand : public AccessDialog, public ::testing::WithParamInterface<OpenGameCase> {};

TEST_P(OpenGameCommand, StoresAddressAndCaptionThenOpensTheGameAtOnce) {
  ASSERT_TRUE(CreateDialog());
  Page()->FinishNavigation();
  auto r = Page()->CallExternal(L"WD_JAPI", {L"OpenGame", GetParam().payload});
  EXPECT_EQ(r.hr, S_OK);
  EXPECT_EQ(launcher->m_strGameUrl, GetParam().gameUrl);
  EXPECT_EQ(launcher->m_strServerCaption, GetParam().caption);
  EXPECT_EQ(launcher->Count(WM_OPEN_GAME), 1) << "sent inside the script call";
  EXPECT_TRUE(launcher->m_bGameRequested);
  EXPECT_FALSE(launcher->IsWindowVisible());
}

INSTANTIATE_TEST_SUITE_P(Payloads, OpenGameCommand,
                         ::testing::Values(OpenGameCase{L"http://g/play|x|S1 青龙", L"http://g/play", L"S1 青龙"},
                                           OpenGameCase{L"http://g/play", L"http://g/play", L""},
                                           OpenGameCase{L"A|B", L"A", L"B"},
                                           OpenGameCase{L"A|B|C|D", L"A", L"C|D"}));

TEST_F(AccessDialog, PageCommandsFeedTheLauncher) {
  ASSERT_TRUE(CreateDialog());
  Page()->FinishNavigation();
  Page()->CallExternal(L"wd_japi", {L"openPay", L"http://pay/?g=dkmr"});
  EXPECT_EQ(launcher->m_strPayUrl, L"http://pay/?g=dkmr");
  Page()->CallExternal(L"WD_JAPI", {L"openPay", L""});
  EXPECT_EQ(launcher->m_strPayUrl, L"") << "an empty payload clears the pay address";

  EXPECT_EQ(launcher->m_bAccountBound, 1);
  Page()->CallExternal(L"WD_JAPI", {L"ShowBindBtn", L""});
  EXPECT_EQ(launcher->m_bAccountBound, 0);

  Page()->CallExternal(L"WD_JAPI", {L"ShowIM", L"uid=abc&im=1"});
  EXPECT_EQ(launcher->m_strImRequest, L"uid=abc&im=1");
  EXPECT_EQ(launcher->Count(WM_START_IM), 0) << "posted, not sent";
  desk->Pump();
  EXPECT_EQ(launcher->Count(WM_START_IM), 1);

  auto v = Page()->CallExternal(L"Wd_Japi", {L"getApiVersion"});
  EXPECT_EQ(v.text, L"1");
  // Commands this window does not serve change nothing.
  Page()->CallExternal(L"WD_JAPI", {L"AccountRegisterSuccess", L"x"});
  Page()->CallExternal(L"WD_JAPI", {L"closedBox", L""});
  Page()->CallExternal(L"API_CLOSE", {});
  desk->Pump();
  EXPECT_TRUE(IsWindow(dlgHwnd));
  EXPECT_EQ(launcher->seen, (std::vector<UINT>{WM_START_IM}));
}

TEST_F(AccessDialog, LinksWithTheClientMarkers) {
  ASSERT_TRUE(CreateDialog());
  Page()->FinishNavigation();
  const std::wstring page = Page()->CurrentUrl();

  // In a new window: only stored.
  EXPECT_FALSE(Page()->ClickLink(L"http://g/play?client=1&s=2", true));
  EXPECT_EQ(launcher->m_strGameUrl, L"http://g/play?client=1&s=2");
  EXPECT_EQ(launcher->Count(WM_OPEN_GAME), 0);
  EXPECT_TRUE(desk->openedUrls.empty());
  EXPECT_EQ(Page()->CurrentUrl(), page);

  // In place with the spaced marker: stored and the game opens; the navigation goes on.
  EXPECT_TRUE(Page()->ClickLink(L"http://g/play?client = 1&s=3", false));
  EXPECT_EQ(launcher->m_strGameUrl, L"http://g/play?client = 1&s=3");
  EXPECT_EQ(launcher->Count(WM_OPEN_GAME), 1);
  EXPECT_EQ(dlg->CurrentUrl(), L"http://g/play?client = 1&s=3");
}

TEST_F(AccessDialog, OtherNewWindowsGoToTheDefaultBrowserOnlyForWebAddresses) {
  ASSERT_TRUE(CreateDialog());
  Page()->FinishNavigation();
  const std::wstring page = Page()->CurrentUrl();
  for (const wchar_t* url : {L"http://127.0.0.1:18080/forum/", L"javascript:void(0);", L"HTTPS://pay.example/",
                             L"file:///etc/passwd", L"mailto:a@b", L"client = 1"}) {
    EXPECT_FALSE(Page()->ClickLink(url, true)) << "always cancelled";
  }
  EXPECT_EQ(desk->openedUrls, (std::vector<std::wstring>{L"http://127.0.0.1:18080/forum/", L"HTTPS://pay.example/"}));
  EXPECT_EQ(Page()->CurrentUrl(), page);
  EXPECT_EQ(launcher->Count(WM_OPEN_GAME), 0);
}

TEST_F(AccessDialog, KeysNeverCloseTheDialog) {
  ASSERT_TRUE(CreateDialog());
  Page()->FinishNavigation();
  HWND control = Page()->Host();
  desk->KeyDown(control, VK_ESCAPE);
  desk->KeyDown(control, VK_F5);
  desk->Pump();
  EXPECT_TRUE(IsWindow(dlgHwnd));
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(Page()->Refreshes(), 0) << "F5 does not reload";

  desk->answers.push_back(IDCANCEL);
  desk->KeyDown(control, VK_F4, true);
  desk->Pump();
  ASSERT_EQ(desk->messageBoxes.size(), 1u);
  EXPECT_EQ(desk->messageBoxes[0].text, L"确定要退出吗？");
  EXPECT_EQ(desk->messageBoxes[0].caption, L"退出提示");
  EXPECT_EQ(desk->messageBoxes[0].type, MB_OKCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(desk->messageBoxes[0].owner, nullptr);
  EXPECT_TRUE(IsWindow(dlgHwnd));
  EXPECT_EQ(launcher->Count(WM_CLOSE), 0);

  // The window manager's close request asks the same question.
  desk->answers.push_back(IDCANCEL);
  NotifyCloseRequest(dlgHwnd);
  desk->Pump();
  EXPECT_EQ(desk->messageBoxes.size(), 2u);
  EXPECT_TRUE(IsWindow(dlgHwnd));
}

TEST_F(AccessDialog, AltF4ConfirmedClosesTheLauncher) {
  ASSERT_TRUE(CreateDialog());
  desk->answers.push_back(IDOK);
  desk->KeyDown(dlgHwnd, VK_F4, true);
  desk->Pump();
  EXPECT_EQ(launcher->Count(WM_CLOSE), 1);
  EXPECT_FALSE(IsWindow(dlgHwnd)) << "the launcher's closing took it along";
}

// The desktop's close request answered OK closes the launcher, which takes the dialog down and
// deletes it while the dialog's own close handling is still running.
TEST_F(AccessDialog, CloseRequestConfirmedClosesTheLauncher) {
  ASSERT_TRUE(CreateDialog());
  Page()->FinishNavigation();
  HWND control = Page()->Host();
  desk->answers.push_back(IDOK);
  NotifyCloseRequest(dlgHwnd);
  desk->Pump();
  ASSERT_EQ(desk->messageBoxes.size(), 1u);
  EXPECT_EQ(desk->messageBoxes[0].text, L"确定要退出吗？");
  EXPECT_EQ(launcher->Count(WM_CLOSE), 1);
  EXPECT_FALSE(IsWindow(dlgHwnd));
  EXPECT_FALSE(IsWindow(control));
  EXPECT_FALSE(IsWindow(launcher->m_hWnd));
}

TEST_F(AccessDialog, ReloadThroughTheBrowserInterface) {
  ASSERT_TRUE(CreateDialog());
  Page()->FinishNavigation();
  ASSERT_EQ(dlg->GetBrowser()->Refresh(), S_OK);
  EXPECT_EQ(Page()->Refreshes(), 1);
}

TEST_F(AccessDialog, CancelTearsEverythingDown) {
  ASSERT_TRUE(CreateDialog());
  Page()->FinishNavigation();
  Page()->CallExternal(L"WD_JAPI", {L"getApiVersion"});
  HWND control = Page()->Host();
  launcher->SendMessage(WM_CLOSE);  // the launcher's closing cancels the dialog
  EXPECT_FALSE(IsWindow(dlgHwnd));
  EXPECT_FALSE(IsWindow(control));
  EXPECT_EQ(headless::Browser(dlgHwnd), nullptr);
}

TEST_F(AccessDialog, WithoutABrowserTheDialogRemovesItselfAndTheLauncherCarriesOn) {
  SetBrowserBackend(nullptr);
  EXPECT_FALSE(CreateDialog());
  ASSERT_NE(launcher, nullptr);
  EXPECT_TRUE(IsWindow(launcher->m_hWnd));
  EXPECT_EQ(launcher->m_pAccessDlg, nullptr);
  launcher->ShowWindow(SW_HIDE);
  launcher->ShowWindow(SW_SHOW);
  desk->Pump();
}

}  // namespace
