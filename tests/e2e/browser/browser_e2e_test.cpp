// The browser control in a real WebKit view on an X desktop (run through
// tests/e2e/rig/with-desktop.sh): real pages call window.external in any letter case, get
// "getApiVersion" answered synchronously, and their calls reach the window's bridge in order; the
// site's answers decide scroll bars, the context menu and whether a page has an external object;
// navigations, new windows and documents are reported as the windows expect.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "e2e/support/desktop_backend.h"
#include "e2e/support/main_loop_pump.h"
#include "browser/web_browser.h"
#include "browser/web_ctrl_config.h"
#include "browser/web_ctrl_interface.h"
#include "gtk/webview_gtk.h"
#include "platform/backend.h"
#include "platform/gtk_backend.h"
#include "platform/text.h"
#include "web/failed_page.h"
#include "web/js_dispatch.h"

using namespace platform;

namespace {

// Set once in main from mkdtemp before any test runs; every page path below is built from it.
std::string g_pages;  // a temporary folder with the test pages

std::wstring PageUrl(const std::string& name) { return Utf8ToWide("file://" + g_pages + "/" + name); }

// The temporary stream is closed at the end of this statement, so the page is complete on disk
// before a test navigates to it; a page of the same name from an earlier test is overwritten.
void WritePage(const std::string& name, const std::string& text) {
  std::ofstream(g_pages + "/" + name) << text;
}

using e2e::PumpFor;
using e2e::PumpUntil;

// Records each bridge command as "<name> <payload>" in arrival order, so tests can compare the
// whole sequence or look for a single entry.
class Commands : public IJSDispatch {
 public:
  // An empty payload still leaves the separating space, so a null payload is recorded as "ShowIM
  // ".
  std::vector<std::wstring> calls;
  void OpenGame(std::wstring p) override { calls.push_back(L"OpenGame " + p); }
  void ShowIM(std::wstring p) override { calls.push_back(L"ShowIM " + p); }
  void DialogBoxTopInfo(std::wstring p) override { calls.push_back(L"DialogBoxTopInfo " + p); }
  // Takes no payload and is recorded as the bare name; the bridge page calls it last, so its
  // arrival tells the test that every earlier call has been delivered.
  void API_close() override { calls.push_back(L"API_close"); }
  // Matches a whole entry, not a prefix.
  bool Has(const std::wstring& c) const {
    for (const auto& x : calls)
      if (x == c) return true;
    return false;
  }
};

// Logs navigation events as "<event> <url>" and also steers them: it cancels navigations whose
// address contains "blocked=1" and refuses every new window.
class Events : public DWebBrowserEvents2 {
 public:
  std::vector<std::wstring> log;
  // Page scripts report their results through document.title, so tests poll this field.
  std::wstring title;
  // Tests wait on this count as the sign that a load has finished.
  int documents = 0;
  void TitleChange(BSTR text) override { title = BstrText(text); }
  void BeforeNavigate2(IDispatch*, VARIANT* url, VARIANT*, VARIANT*, VARIANT*, VARIANT*, VARIANT_BOOL* cancel) override {
    std::wstring u = BstrText(url->bstrVal);
    log.push_back(L"BeforeNavigate2 " + u);
    // A cancelled navigation must yield no NavigateComplete2; the navigation test counts on this.
    if (u.find(L"blocked=1") != std::wstring::npos) *cancel = VARIANT_TRUE;
  }
  void NavigateComplete2(IDispatch*, VARIANT* url) override { log.push_back(L"NavigateComplete2 " + BstrText(url->bstrVal)); }
  void DocumentComplete(IDispatch*, VARIANT* url) override {
    ++documents;
    log.push_back(L"DocumentComplete " + BstrText(url->bstrVal));
  }
  void NavigateError(IDispatch*, VARIANT* url, VARIANT* frame, VARIANT*, VARIANT_BOOL*) override {
    // The frame name is quoted, so the top-level frame shows as frame ''.
    log.push_back(L"NavigateError " + BstrText(url->bstrVal) + L" frame '" + BstrText(frame->bstrVal) + L"'");
  }
  // Each new window is logged and then cancelled, so window.open never leaves a second window
  // behind for TearDown.
  void NewWindow3(IDispatch**, VARIANT_BOOL* cancel, DWORD, BSTR, BSTR url) override {
    log.push_back(L"NewWindow3 " + BstrText(url));
    *cancel = VARIANT_TRUE;
  }
};

// The site object, counting how often the document host asks for the context menu.
class CountingSite : public CWebCtrlInterFace {
 public:
  // Stays zero while the site is not installed; ContextMenu compares it with installSite.
  int menuQuestions = 0;
  HRESULT ShowContextMenu(DWORD id, POINT* pt, IUnknown* t, IDispatch* o) override {
    ++menuQuestions;
    // Defers to the base class, so the menu behaviour under test is the base class's own.
    return CWebCtrlInterFace::ShowContextMenu(id, pt, t, o);
  }
};

// Each test gets a fresh frame, control, recorders and site; Open is called once per test, and
// TearDown takes them down in reverse.
struct WebViewFixture : ::testing::Test {
  CWnd frame;
  CWebBrowser browser;
  Commands commands;
  Events events;
  // Null until Open runs, which TearDown checks before releasing it.
  CountingSite* site = nullptr;
  ComPtr<IWebBrowser2> web;

  // The site gets its bridge and scroll flag before the control exists and is installed before the
  // first Navigate2, so the first page already sees both; with installSite false the control keeps
  // its own default site.
  void Open(const WebCtrlConfig& config, const std::wstring& url, bool installSite = true) {
    site = new CountingSite;
    // Only configurations with hasExternal get the bridge; without it a page finds no WD_JAPI, as
    // the game-window test expects.
    if (config.hasExternal) site->SetExternal(std::make_unique<CJSDispatch>(&commands));
    site->m_bNoScroll = config.noScroll;
    // The fixture keeps its own reference, which TearDown gives back.
    site->AddRef();
    ASSERT_TRUE(frame.CreateEx(0, L"browser e2e", WS_POPUP | WS_VISIBLE, RECT{200, 150, 750, 504}, nullptr));
    // The control fills the frame: 750-200 = 550 wide and 504-150 = 354 high.
    ASSERT_TRUE(browser.Create(L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 550, 354}, &frame, config.controlId, &events));
    if (installSite) InstallWebCtrlSite(browser.GetControlUnknown(), site);
    web = QueryWebBrowser(browser.GetControlUnknown());
    ASSERT_TRUE(web);
    // Silent mode keeps the engine from showing dialog boxes, which would stall an unattended run.
    web->put_Silent(VARIANT_TRUE);
    VARIANT v = BstrVariant(url);
    VARIANT flags;
    flags.vt = VT_I4;
    ASSERT_EQ(web->Navigate2(&v, &flags, nullptr, nullptr, nullptr), S_OK);
    VariantClear(&v);
  }

  // The child control is destroyed before its frame, then 50 ms of pumping lets pending destroy
  // and engine events run out before the next test's fixture starts.
  void TearDown() override {
    if (site) site->Release();
    if (web) {
      web->Stop();
      web->Quit();
      web.Reset();
    }
    if (browser.m_hWnd) browser.DestroyWindow();
    if (frame.m_hWnd) frame.DestroyWindow();
    PumpFor(50);
  }
};

// Calls window.external in mixed letter case: six getApiVersion forms whose answers go into the
// title, 30 numbered OpenGame calls to check ordering, ShowIM with text, null, undefined and an
// object, a numeric call, and API_CLOSE last as the end marker.
const char kBridgePage[] = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>start</title></head>
<body style="background:#223">bridge
<script>
var e = window.external;
var a = e.WD_JAPI("getApiVersion");
var b = e.wd_japi("getApiVersion", "with payload");
var c = e.Wd_JaPi("closedBoxgetApiVersion");
var d = e.WD_JAPI("x", "y", "getApiVersion");
var f = e.WD_JAPI("getApiVersion", null);
var g = e.WD_JAPI("getApiVersion", undefined);
for (var i = 0; i < 30; i++) e.wD_jApI("OpenGame", "http://x|a|S" + i);
e.WD_JAPI("ShowIM", "服务");
e.WD_JAPI(42);
e.WD_JAPI("ShowIM", null);
e.WD_JAPI("ShowIM", undefined);
e.WD_JAPI("ShowIM", {});
document.title = "v=" + a + b + c + d + f + g + "|" + typeof e.NotAMethod + "|" + typeof e.api_CLOSE;
e.API_CLOSE();
</script></body></html>)";

TEST_F(WebViewFixture, PageCallsTheBridgeInAnyCaseWithSynchronousApiVersionAndOrderedCalls) {
  WritePage("bridge.html", kBridgePage);
  Open(kWebDlgBrowser, PageUrl("bridge.html"));
  ASSERT_TRUE(PumpUntil([&] { return commands.Has(L"API_close"); })) << "calls never arrived";
  // The title is set before API_CLOSE, but its change event may arrive later, hence a second
  // bounded wait.
  PumpUntil([&] { return events.title.rfind(L"v=", 0) == 0; }, 3000);
  // "111111" is the six getApiVersion answers joined together, each expected to be 1; the typeof
  // parts show that an unknown name is undefined and that API_CLOSE is also found in another case.
  EXPECT_EQ(events.title, L"v=111111|undefined|function")
      << "getApiVersion answered inside the script call, also with a null or undefined payload";
  // Thirty OpenGame entries, then ShowIM with the text, two empty ShowIM entries for null and
  // undefined, and API_close; the call with 42 and the object payload leave no entry.
  std::vector<std::wstring> expected;
  for (int i = 0; i < 30; ++i) expected.push_back(L"OpenGame http://x|a|S" + std::to_wstring(i));
  expected.push_back(L"ShowIM 服务");
  expected.push_back(L"ShowIM ");
  expected.push_back(L"ShowIM ");
  expected.push_back(L"API_close");
  EXPECT_EQ(commands.calls, expected)
      << "in the page's order; null and undefined payloads empty; the number and the object refused";
}

// The stand-in operator's access page finds the client by calling it (no test for the method
// first), as on every engine: signed in and a server picked by itself ("autogame"), its commands
// reach the bridge.
TEST_F(WebViewFixture, TheStandInAccessPageFindsTheClientAndOpensTheGame) {
  // The page named by DKMR_ACCESS_PAGE is copied beside the other pages, so it loads under a file
  // address that carries the query.
  std::ifstream in(DKMR_ACCESS_PAGE);
  ASSERT_TRUE(in) << DKMR_ACCESS_PAGE;
  WritePage("access.html", std::string(std::istreambuf_iterator<char>(in), {}));
  // The uid given here, u7, must come back inside the OpenGame address checked below.
  Open(kWebDlgBrowser, PageUrl("access.html") + L"?autogame=1&uid=u7");
  ASSERT_TRUE(PumpUntil([&] {
    for (const auto& c : commands.calls)
      if (c.rfind(L"OpenGame ", 0) == 0) return true;
    return false;
  })) << "the page never opened the game";
  // If several OpenGame calls arrive, the last one is kept.
  std::wstring game;
  for (const auto& c : commands.calls)
    if (c.rfind(L"OpenGame ", 0) == 0) game = c;
  EXPECT_NE(game.find(L"/game/play/?server=1&uid=u7|1|"), std::wstring::npos) << WideToUtf8(game);
  EXPECT_TRUE(commands.calls.size() >= 3 && commands.calls[0].rfind(L"ShowIM ", 0) == 0) << "signed in first";
}

// A 3000 px square page would scroll; on load it reports the root element's computed overflow,
// which follows the site's scroll flag.
const char kScrollPage[] = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head>
<body><div style="height:3000px;width:3000px">tall</div>
<script>
window.addEventListener("load", function () {
  window.external.WD_JAPI("DialogBoxTopInfo", getComputedStyle(document.documentElement).overflow);
});
</script></body></html>)";

struct ScrollCase {
  const char* name;
  WebCtrlConfig config;
  const wchar_t* expected;
};

class ScrollBars : public WebViewFixture, public ::testing::WithParamInterface<ScrollCase> {};

// Only the first recorded call is compared; the page makes exactly one.
TEST_P(ScrollBars, FollowTheSitesHostFlags) {
  WritePage("scroll.html", kScrollPage);
  Open(GetParam().config, PageUrl("scroll.html"));
  ASSERT_TRUE(PumpUntil([&] { return !commands.calls.empty(); }));
  EXPECT_EQ(commands.calls[0], GetParam().expected);
}

// The name lambda gives instances such as Windows/ScrollBars.FollowTheSitesHostFlags/AccessDialog.
INSTANTIATE_TEST_SUITE_P(Windows, ScrollBars,
                         ::testing::Values(ScrollCase{"AccessDialog", kWebDlgBrowser, L"DialogBoxTopInfo visible"},
                                           ScrollCase{"PayPopup", kPayWndBrowser, L"DialogBoxTopInfo hidden"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebViewFixture, GameWindowPagesHaveNoUsableExternalObject) {
  WritePage("game.html", R"(<!DOCTYPE html><html><head><title>t</title></head><body><script>
document.title = "api:" + typeof window.external.WD_JAPI;
</script></body></html>)");
  Open(kSlignGameBrowser, PageUrl("game.html"));
  ASSERT_TRUE(PumpUntil([&] { return events.documents > 0; }));
  // The title may follow the document event, so the test waits up to 3 s and then compares
  // whatever title has arrived.
  PumpUntil([&] { return events.title.rfind(L"api:", 0) == 0; }, 3000);
  EXPECT_EQ(events.title, L"api:undefined");
}

// Whether `wanted` occurs in `log` in this order (other entries may come between).
bool InOrder(const std::vector<std::wstring>& log, const std::vector<std::wstring>& wanted) {
  // Greedy subsequence match: with log {A,X,B}, wanted {A,B} is true and {B,A} is false.
  size_t i = 0;
  for (const auto& e : log)
    if (i < wanted.size() && e == wanted[i]) ++i;
  return i == wanted.size();
}

int Count(const std::vector<std::wstring>& log, const std::wstring& prefix) {
  int n = 0;
  // A starts-with test; the bool adds as 0 or 1.
  for (const auto& e : log) n += e.rfind(prefix, 0) == 0;
  return n;
}

TEST_F(WebViewFixture, NavigationsNewWindowsAndDocumentsAreReported) {
  WritePage("other.txt", "plain text");
  // After load the page opens two windows, both refused; at 50 ms it tries a blocked address,
  // which is cancelled; at 300 ms it loads the text file, the second document.
  WritePage("nav.html", R"(<!DOCTYPE html><html><head><title>nav</title></head><body><script>
window.addEventListener("load", function () {
  window.open("javascript:void(0);");
  window.open("http://127.0.0.1:9/popup");
  setTimeout(function () { location.href = "nav.html?blocked=1"; }, 50);
  setTimeout(function () { location.href = "other.txt"; }, 300);
});
</script></body></html>)");
  const std::wstring nav = PageUrl("nav.html");
  const std::wstring txt = PageUrl("other.txt");
  Open(kWebDlgBrowser, nav);
  ASSERT_TRUE(PumpUntil([&] { return events.documents >= 2; }));
  EXPECT_TRUE(InOrder(events.log, {L"BeforeNavigate2 " + nav, L"NavigateComplete2 " + nav, L"DocumentComplete " + nav,
                                   L"BeforeNavigate2 " + nav + L"?blocked=1", L"BeforeNavigate2 " + txt,
                                   L"NavigateComplete2 " + txt, L"DocumentComplete " + txt}));
  // The load handler opens both windows before its first timer fires, so they fall between
  // nav.html completing and the blocked attempt.
  EXPECT_TRUE(InOrder(events.log, {L"NavigateComplete2 " + nav, L"NewWindow3 javascript:void(0);",
                                   L"NewWindow3 http://127.0.0.1:9/popup", L"BeforeNavigate2 " + nav + L"?blocked=1"}));
  EXPECT_EQ(Count(events.log, L"NavigateComplete2 " + nav + L"?blocked=1"), 0) << "the cancelled navigation went on";
  // Only nav.html and other.txt complete; the cancelled navigation adds no document.
  EXPECT_EQ(Count(events.log, L"DocumentComplete"), 2);
  IDispatch* doc = nullptr;
  ASSERT_EQ(web->get_Document(&doc), S_OK);
  void* html = nullptr;
  // A plain-text document must not expose IHTMLDocument2.
  EXPECT_EQ(doc->QueryInterface(IID_IHTMLDocument2, &html), E_NOINTERFACE) << "a text document is not HTML";
  doc->Release();
}

// A loopback port nothing listens on (one the system just handed out and took back; not one of the
// well-known ports the engine refuses by itself).
int ClosedPort() {
  // Binding to port 0 makes the system choose a free loopback port, which getsockname reads back;
  // once the socket is closed nothing listens there. Returns 0 if bind or getsockname fails.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(fd);
  return port;
}

// A page that cannot be loaded is reported, then its load ends without a document; WebKit's own
// error page never shows.
TEST_F(WebViewFixture, AFailedLoadIsReportedAsANavigationError) {
  const std::wstring closed = L"http://127.0.0.1:" + std::to_wstring(ClosedPort()) + L"/";
  Open(kWebDlgBrowser, closed);
  ASSERT_TRUE(PumpUntil([&] { return Count(events.log, L"NavigateError") > 0; })) << "no error reported";
  EXPECT_TRUE(InOrder(events.log, {L"BeforeNavigate2 " + closed, L"NavigateError " + closed + L" frame ''"}));
  // The wait's result is not asserted, since the load may end without any document.
  PumpUntil([&] { return events.documents > 0; }, 2000);
  ComPtr<IDispatch> doc;
  web->get_Document(doc.Put());
  // Passes when there is no document, or one that is not HTML.
  EXPECT_FALSE(doc && QueryAs<IHTMLDocument2>(doc.Get(), IID_IHTMLDocument2)) << "no HTML document after a failure";
  EXPECT_EQ(Count(events.log, L"NavigateError"), 1);
}

// The failed-load page as the Windows program serves it (from a resource, the address to retry
// after "#"): its script puts a web address into the link and hides the link for anything else.
TEST_F(WebViewFixture, TheFailedPageTakesOnlyAWebAddressFromItsFragment) {
  // The served failed page plus a script that writes the query, the link's href and its display
  // style into the title.
  WritePage("failed.html", WideToUtf8(FailedPageHtml(L"")) +
                               "<script>var a = document.getElementById('retry');"
                               "document.title = location.search + ' href=' + a.getAttribute('href') + '|' +"
                               " a.style.display;</script>");
  // Cases: an encoded web address carrying non-ASCII text and its own fragment, an upper-case
  // scheme, no fragment, a script scheme, an embedded newline, a missing "//" and a cut-off
  // percent escape.
  struct Case {
    const wchar_t* fragment;
    const wchar_t* title;
  } cases[] = {
      {L"#http%3A%2F%2Fh%3A1%2Fs%2F%3Fuid%3D%E7%94%A8%E6%88%B7%26x%3D1%23f", L"href=http://h:1/s/?uid=用户&x=1#f|"},
      {L"#HTTPS%3A%2F%2FH%2F", L"href=HTTPS://H/|"},
      {L"", L"href=|"},
      {L"#javascript%3Aalert(1)", L"href=|none"},
      {L"#http%3A%2F%2Fh%2F%0Ax", L"href=|none"},
      {L"#http%3Ah%2F", L"href=|none"},
      {L"#%E7%94%A", L"href=|none"},
  };
  // Each round loads a document of its own: a query numbered by the round, since a change of
  // fragment alone loads nothing; the page puts the query in its title, so that a title left from
  // the round before (rounds that end alike) is never taken for this round's.
  int round = 0;
  for (const Case& c : cases) {
    // Queries run "?0", "?1" and so on; round is already incremented when checked below.
    const std::wstring query = L"?" + std::to_wstring(round++);
    const std::wstring address = PageUrl("failed.html") + query + c.fragment;
    // The first round creates the control; later rounds navigate the existing one.
    if (round == 1)
      Open(kWebDlgBrowser, address);
    else
      NavigateTo(web.Get(), address);
    // Waits for a title that starts with this round's query and a space, such as "?3 ".
    ASSERT_TRUE(PumpUntil([&] { return events.title.rfind(query + L" ", 0) == 0; })) << WideToUtf8(c.fragment);
    // Removes "?3 ", leaving "href=...|display" for comparison.
    events.title.erase(0, query.size() + 1);
    EXPECT_EQ(events.title, c.title) << WideToUtf8(c.fragment);
  }
}

// A reload is reported as a navigation to the document's address, as the headless engine does.
TEST_F(WebViewFixture, AReloadIsReportedLikeAnyNavigation) {
  WritePage("reload.html", "<!DOCTYPE html><html><body>reload</body></html>");
  const std::wstring page = PageUrl("reload.html");
  Open(kWebDlgBrowser, page);
  ASSERT_TRUE(PumpUntil([&] { return events.documents == 1; }));
  // Clearing the log leaves only the reload's own events to check.
  events.log.clear();
  ASSERT_EQ(web->Refresh(), S_OK);
  ASSERT_TRUE(PumpUntil([&] { return events.documents == 2; }));
  EXPECT_TRUE(InOrder(events.log, {L"BeforeNavigate2 " + page, L"NavigateComplete2 " + page, L"DocumentComplete " + page}));
  EXPECT_EQ(Count(events.log, L"NavigateError"), 0);
}

TEST_F(WebViewFixture, TheViewFollowsTheControlWindowsSize) {
  WritePage("size.html", R"(<!DOCTYPE html><html><body><script>
window.addEventListener("resize", function () {
  window.external.WD_JAPI("DialogBoxTopInfo", innerWidth + "x" + innerHeight);
});
</script></body></html>)");
  Open(kWebDlgBrowser, PageUrl("size.html"));
  ASSERT_TRUE(PumpUntil([&] { return events.documents > 0; }));
  // The page reports innerWidth x innerHeight through the bridge on resize, so 300x200 shows that
  // the view followed the control.
  browser.MoveWindow(0, 0, 300, 200);
  ASSERT_TRUE(PumpUntil([&] { return commands.Has(L"DialogBoxTopInfo 300x200"); }, 5000));
}

// Whether a pop-up menu window is on the screen now.
bool MenuShown() {
  bool shown = false;
  // The returned list must be freed, but its widgets are not owned by it.
  GList* tops = gtk_window_list_toplevels();
  for (GList* t = tops; t; t = t->next) {
    GtkWidget* w = GTK_WIDGET(t->data);
    GtkWidget* child = GTK_IS_BIN(w) ? gtk_bin_get_child(GTK_BIN(w)) : nullptr;
    if (gtk_widget_get_visible(w) && child && GTK_IS_MENU(child)) shown = true;
  }
  g_list_free(tops);
  return shown;
}

struct MenuCase {
  const char* name;
  bool installSite;
  bool menu;
};

class ContextMenu : public WebViewFixture, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(ContextMenu, RightClickShowsAMenuOnlyWithoutTheSite) {
  WritePage("menu.html", R"(<!DOCTYPE html><html><body style="background:#345">right-click me</body></html>)");
  Open(kWebDlgBrowser, PageUrl("menu.html"), GetParam().installSite);
  ASSERT_TRUE(PumpUntil([&] { return events.documents > 0; }));
  // A short pause so the page is painted before the click.
  PumpFor(300);
  // Screen point 400,300 lies inside the frame, whose area runs from 200,150 to 750,504.
  ASSERT_EQ(system("xdotool mousemove 400 300 click 3"), 0);
  // When no menu is expected, 1.5 s is how long its absence is watched for.
  bool shown = PumpUntil(MenuShown, GetParam().menu ? 5000 : 1500);
  EXPECT_EQ(shown, GetParam().menu);
  EXPECT_EQ(site->menuQuestions > 0, GetParam().installSite) << "the document host asks the installed site";
  if (shown) {
    // Escape closes the menu so that it does not linger into the next test.
    system("xdotool key Escape");
    PumpUntil([] { return !MenuShown(); }, 2000);
  }
}

INSTANTIATE_TEST_SUITE_P(Sites, ContextMenu,
                         ::testing::Values(MenuCase{"SiteInstalled", true, false}, MenuCase{"BrowserDefault", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Without a desktop no test runs and the program exits with 77.
  if (!e2e::InstallDesktopBackend(&argc, &argv, true)) return 77;
  // mkdtemp replaces the trailing XXXXXX in place, so the template must be a writable array.
  char tmpl[] = "/tmp/browser-e2e-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  g_pages = tmpl;
  int rc = RUN_ALL_TESTS();
  // The folder and all its pages are removed through the shell, with the path quoted.
  std::string cleanup = "rm -rf '" + g_pages + "'";
  if (system(cleanup.c_str()) != 0) fprintf(stderr, "could not remove %s\n", g_pages.c_str());
  return rc;
}
