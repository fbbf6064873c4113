// The browser control with the headless engine: creation in a window, the site installed the
// way the windows install it, events in the engine's order, the document, the page's external
// object, and teardown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "browser/web_browser.h"
#include "browser/web_ctrl_config.h"
#include "browser/web_ctrl_interface.h"
#include "headless/browser_headless.h"
#include "platform/headless.h"
#include "support/web_address_cases.h"
#include "web/js_dispatch.h"

using namespace platform;

namespace {

// Logs the control's events; cancels what it is told to.
class EventLog : public DWebBrowserEvents2 {
 public:
  // Each event is recorded as its name followed by its address or text, so tests can compare whole
  // sequences in the engine's order.
  std::vector<std::wstring> events;
  // Checked in BeforeNavigate2. When set, each navigation is cancelled before it starts, so no
  // later event follows it.
  bool cancelNavigation = false;
  // True by default, so a link aimed at a new window is stopped unless a test clears this flag.
  bool cancelNewWindow = true;
  void TitleChange(BSTR text) override { events.push_back(L"TitleChange " + BstrText(text)); }
  void BeforeNavigate2(IDispatch*, VARIANT* url, VARIANT*, VARIANT*, VARIANT*, VARIANT*, VARIANT_BOOL* cancel) override {
    events.push_back(L"BeforeNavigate2 " + BstrText(url->bstrVal));
    if (cancelNavigation) *cancel = VARIANT_TRUE;
  }
  void NavigateComplete2(IDispatch*, VARIANT* url) override {
    events.push_back(L"NavigateComplete2 " + BstrText(url->bstrVal));
  }
  void DocumentComplete(IDispatch*, VARIANT* url) override {
    events.push_back(L"DocumentComplete " + BstrText(url->bstrVal));
  }
  // The frame name and numeric status are folded into the entry, so a top-level load failing with
  // status -2 reads "frame '' status -2".
  void NavigateError(IDispatch*, VARIANT* url, VARIANT* frame, VARIANT* status, VARIANT_BOOL*) override {
    events.push_back(L"NavigateError " + BstrText(url->bstrVal) + L" frame '" + BstrText(frame->bstrVal) +
                     L"' status " + std::to_wstring(status->lVal));
  }
  void NewWindow3(IDispatch**, VARIANT_BOOL* cancel, DWORD, BSTR, BSTR url) override {
    events.push_back(L"NewWindow3 " + BstrText(url));
    if (cancelNewWindow) *cancel = VARIANT_TRUE;
  }
  // Always cancels, so a page's own close leaves the control in place and the script's close
  // reports false.
  void WindowClosing(VARIANT_BOOL, VARIANT_BOOL* cancel) override {
    events.push_back(L"WindowClosing");
    *cancel = VARIANT_TRUE;
  }
};

// Stands for the window that the bridge forwards page commands to. Each call is recorded with its
// parameter, so tests see exactly what reached the window.
class CommandLog : public IJSDispatch {
 public:
  std::vector<std::wstring> calls;
  void OpenGame(std::wstring p) override { calls.push_back(L"OpenGame " + p); }
  void ShowIM(std::wstring p) override { calls.push_back(L"ShowIM " + p); }
  void openPay(std::wstring p) override { calls.push_back(L"openPay " + p); }
};

// A bridge object that reports its deletion.
class CountedBridge : public CJSDispatch {
 public:
  // The counter belongs to the fixture and outlives the bridge, so teardown tests can still read
  // it after the bridge is gone.
  CountedBridge(IJSDispatch* sink, int* deletions) : CJSDispatch(sink), deletions_(deletions) {}
  // Counting here lets a test prove that the bridge is deleted once, and only when the control
  // lets go of its site.
  ~CountedBridge() override { ++*deletions_; }

 private:
  int* deletions_;
};

// Builds one host window and one control per test. The fixture keeps its own reference to the
// site, so tests can check reference counts; that reference must be released in TearDown.
struct BrowserFixture : ::testing::Test {
  headless::HeadlessBackend* desktop = nullptr;
  CWnd parent;
  CWebBrowser browser;
  EventLog events;
  CommandLog commands;
  int bridgeDeletions = 0;
  // A raw pointer kept only for watching: the site owns the bridge after CreateBrowser. It stays
  // null for configurations without an external object.
  CountedBridge* bridge = nullptr;
  // Carries a reference owned by the fixture, released in TearDown or by a test that clears this
  // pointer itself.
  CWebCtrlInterFace* site = nullptr;

  void SetUp() override {
    // The desktop is installed first, so the browser backend and the host window are both created
    // on it.
    desktop = &headless::Install();
    headless::InstallBrowserBackend();
    // The host is 550 by 354 (100..650, 100..454), the same size the control is given in
    // CreateBrowser.
    ASSERT_TRUE(parent.CreateEx(0, L"host", WS_POPUP | WS_VISIBLE, RECT{100, 100, 650, 454}, nullptr));
  }

  // Creates the control and installs a site of the given window kind, as the windows do.
  void CreateBrowser(const WebCtrlConfig& config, bool installSite = true) {
    // Built before the site, so the site can take ownership through the unique_ptr. With no
    // external object, both the pointer and the unique_ptr are empty.
    bridge = config.hasExternal ? new CountedBridge(&commands, &bridgeDeletions) : nullptr;
    site = CreateWebCtrlSite(config, std::unique_ptr<IDispatch>(bridge));
    // The control's ID comes from the configuration. For kWebDlgBrowser it is 174, as the first
    // test checks.
    ASSERT_TRUE(browser.Create(L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 550, 354}, &parent, config.controlId, &events));
    // Passing false leaves the control with its own default site, which the NoSiteInstalled case
    // relies on.
    if (installSite) InstallWebCtrlSite(browser.GetControlUnknown(), site);
  }

  // Each call queries a fresh IWebBrowser2 from the control, and the ComPtr releases it when the
  // caller's copy goes.
  ComPtr<IWebBrowser2> Automation() { return QueryWebBrowser(browser.GetControlUnknown()); }

  // Looks the page up through the host window. The first test shows that the control's own window
  // leads to the same page.
  headless::HeadlessBrowser* Page() { return headless::Browser(parent.m_hWnd); }

  // The control goes first, then the fixture's site reference, then the host, so the child window
  // is destroyed before its parent. Each step is skipped if a test has already done it.
  void TearDown() override {
    if (browser.m_hWnd) browser.DestroyWindow();
    if (site) site->Release();
    if (parent.m_hWnd) parent.DestroyWindow();
  }
};

TEST_F(BrowserFixture, CreationGivesAControlWindowWithTheControlInIt) {
  // The control's IUnknown stays null until Create succeeds.
  EXPECT_EQ(browser.GetControlUnknown(), nullptr);
  CreateBrowser(kWebDlgBrowser);
  ASSERT_NE(browser.m_hWnd, nullptr);
  EXPECT_EQ(browser.GetDlgCtrlID(), 174u);
  ASSERT_NE(Page(), nullptr) << "found through the hosting window";
  EXPECT_EQ(headless::Browser(browser.m_hWnd), Page()) << "and through the control's own window";
  ComPtr<IWebBrowser2> b = Automation();
  ASSERT_TRUE(b);
}

TEST_F(BrowserFixture, CreationFailsCleanlyWithoutABrowserEngine) {
  // Removing the backend makes Create fail; the checks below confirm that neither a window nor a
  // control is left behind.
  SetBrowserBackend(nullptr);
  EXPECT_FALSE(browser.Create(L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &parent, 174, &events));
  EXPECT_EQ(browser.m_hWnd, nullptr);
  EXPECT_EQ(browser.GetControlUnknown(), nullptr);
}

TEST_F(BrowserFixture, Navigate2LoadsWithEventsInTheEnginesOrder) {
  CreateBrowser(kWebDlgBrowser);
  ComPtr<IWebBrowser2> b = Automation();
  VARIANT url = BstrVariant(L"http://127.0.0.1:18080/game/s/wdAccess/?name=dkmr&uid=a&suid=1");
  VARIANT flags, target, post, headers;
  flags.vt = VT_I4;
  target.vt = VT_BSTR;
  headers.vt = VT_BSTR;
  // Navigate2 only queues the load; the engine's events wait for FinishNavigation.
  EXPECT_EQ(b->Navigate2(&url, &flags, &target, &post, &headers), S_OK);
  VariantClear(&url);
  ASSERT_EQ(Page()->Navigations().size(), 1u);
  EXPECT_TRUE(events.events.empty()) << "navigation is asynchronous";
  // Finishing with a titled HTML page puts TitleChange between NavigateComplete2 and
  // DocumentComplete, as the expected list shows.
  ASSERT_TRUE(Page()->FinishNavigation(L"<html><head><title>登录</title></head></html>"));
  const std::wstring u = L"http://127.0.0.1:18080/game/s/wdAccess/?name=dkmr&uid=a&suid=1";
  EXPECT_EQ(events.events, (std::vector<std::wstring>{L"BeforeNavigate2 " + u, L"NavigateComplete2 " + u,
                                                      L"TitleChange 登录", L"DocumentComplete " + u}));
  BSTR location = nullptr;
  b->get_LocationURL(&location);
  EXPECT_EQ(BstrText(location), u);
  SysFreeString(location);
}

TEST_F(BrowserFixture, ACancelledNavigationGoesNoFurther) {
  CreateBrowser(kWebDlgBrowser);
  // Set after creation, so only the load below is cancelled.
  events.cancelNavigation = true;
  // LoadPage returns false when BeforeNavigate2 cancels, and the page keeps an empty current
  // address.
  EXPECT_FALSE(Page()->LoadPage(L"http://a/"));
  EXPECT_EQ(events.events, std::vector<std::wstring>{L"BeforeNavigate2 http://a/"});
  EXPECT_EQ(Page()->CurrentUrl(), L"");
}

TEST_F(BrowserFixture, DocumentAnswersHtmlOnlyForHtmlDocuments) {
  CreateBrowser(kWebDlgBrowser);
  ComPtr<IWebBrowser2> b = Automation();
  // A non-null sentinel, so the check below can see get_Document write nullptr rather than leave
  // the value untouched.
  IDispatch* doc = reinterpret_cast<IDispatch*>(1);
  EXPECT_EQ(b->get_Document(&doc), S_FALSE);
  EXPECT_EQ(doc, nullptr) << "no document before the first load";

  struct Case {
    bool html;
    HRESULT qi;
  };
  // HTML, then another kind, then HTML again: the answer follows the latest load, not the first
  // one.
  for (Case c : {Case{true, S_OK}, Case{false, E_NOINTERFACE}, Case{true, S_OK}}) {
    if (c.html) Page()->LoadPage(L"http://a/");
    else Page()->LoadOtherDocument(L"http://a/logo.png");
    ASSERT_EQ(b->get_Document(&doc), S_OK);
    IHTMLDocument2* html = nullptr;
    EXPECT_EQ(doc->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&html)), c.qi);
    if (html) html->Release();
    doc->Release();
  }
}

TEST_F(BrowserFixture, ScriptCallsGoThroughTheSitesExternalObject) {
  CreateBrowser(kWebDlgBrowser);
  Page()->LoadPage(L"http://a/");
  EXPECT_EQ(bridge->RefCount(), 0) << "the external object is asked for when script first reaches it";

  auto r = Page()->CallExternal(L"WD_JAPI", {L"OpenGame", L"http://x|a|S1"});
  EXPECT_EQ(r.hr, S_OK);
  EXPECT_EQ(r.vt, VT_EMPTY);
  EXPECT_EQ(bridge->RefCount(), 1) << "held for the document";
  // The name matches here in another letter case, and getApiVersion answers "1" without recording
  // a command.
  r = Page()->CallExternal(L"wd_Japi", {L"getApiVersion"});
  EXPECT_EQ(r.vt, VT_BSTR);
  EXPECT_EQ(r.text, L"1");
  // The test expects this call to reach ShowIM with an empty parameter, and nothing is recorded
  // for the other arguments.
  r = Page()->CallExternal(L"WD_JAPI", {L"x", L"y", L"ShowIM"});
  // An unknown name fails with E_NOTIMPL and records nothing, so the list below holds just two
  // calls.
  r = Page()->CallExternal(L"NoSuchMethod", {L"OpenGame", L"p"});
  EXPECT_EQ(r.hr, E_NOTIMPL);
  EXPECT_EQ(commands.calls, (std::vector<std::wstring>{L"OpenGame http://x|a|S1", L"ShowIM "}));
  EXPECT_EQ(bridge->RefCount(), 1) << "one GetExternal per document";

  // A new load drops the bridge along with the old document. The next script call asks for it
  // again, which brings the count back to 1.
  Page()->LoadPage(L"http://b/");
  EXPECT_EQ(bridge->RefCount(), 0) << "released with the old document";
  Page()->CallExternal(L"WD_JAPI", {L"openPay", L"u"});
  EXPECT_EQ(bridge->RefCount(), 1);
}

TEST_F(BrowserFixture, NonStringArgumentsAreRefusedWithoutReachingTheWindow) {
  CreateBrowser(kWebDlgBrowser);
  Page()->LoadPage(L"http://a/");
  VARIANT n;
  n.vt = VT_I4;
  n.lVal = 3;
  // A number in place of a string fails with DISP_E_TYPEMISMATCH, and no arguments at all fails
  // with E_INVALIDARG. In neither case does CommandLog record a call.
  auto r = Page()->CallExternalValues(L"WD_JAPI", {n});
  EXPECT_EQ(r.hr, DISP_E_TYPEMISMATCH);
  r = Page()->CallExternalValues(L"WD_JAPI", {});
  EXPECT_EQ(r.hr, E_INVALIDARG);
  EXPECT_TRUE(commands.calls.empty());
}

// One window kind and what its page should find: whether right-click shows the browser menu,
// whether scroll bars show, and whether script reaches an external object.
struct HostCase {
  const char* name;
  WebCtrlConfig config;
  bool installSite;
  bool menu;
  bool scrollBars;
  bool external;
};

class HostAnswers : public BrowserFixture, public ::testing::WithParamInterface<HostCase> {};

TEST_P(HostAnswers, MenuScrollBarsAndExternalFollowTheSite) {
  const HostCase& c = GetParam();
  CreateBrowser(c.config, c.installSite);
  Page()->LoadPage(L"http://a/");
  EXPECT_EQ(Page()->RightClick(), c.menu);
  EXPECT_EQ(Page()->ScrollBarsShown(), c.scrollBars);
  EXPECT_EQ(Page()->HasExternal(), c.external);
  auto r = Page()->CallExternal(L"WD_JAPI", {L"OpenGame", L"p"});
  // With an external object the single OpenGame call is recorded once. Without one nothing is
  // recorded, and the call's result must be a failure.
  EXPECT_EQ(commands.calls.size(), c.external ? 1u : 0u);
  if (!c.external) {
    EXPECT_TRUE(FAILED(r.hr));
  }
}

// Each case is named after its window kind, so a failure points straight at the configuration.
INSTANTIATE_TEST_SUITE_P(
    Windows, HostAnswers,
    ::testing::Values(HostCase{"AccessDialog", kWebDlgBrowser, true, false, true, true},
                      HostCase{"PayPopup", kPayWndBrowser, true, false, false, true},
                      HostCase{"GameWindow", kSlignGameBrowser, true, false, false, false},
                      // A failed installation leaves the control's own site: browser defaults.
                      HostCase{"NoSiteInstalled", kWebDlgBrowser, false, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowserFixture, UncancelledNewWindowsGoToTheDefaultBrowserOnlyWhenWebAddresses) {
  CreateBrowser(kWebDlgBrowser);
  Page()->LoadPage(L"http://a/");
  // With cancel set, ClickLink returns false and nothing is opened.
  events.cancelNewWindow = true;
  EXPECT_FALSE(Page()->ClickLink(L"http://cancelled/", headless::LinkTarget::NewWindow));
  events.cancelNewWindow = false;
  std::vector<std::wstring> opened;
  // Every uncancelled click returns true, but only the cases marked web reach the desktop, in
  // click order. openedUrls must equal exactly that list.
  for (const WebAddressCase& c : WebAddressCases()) {
    EXPECT_TRUE(Page()->ClickLink(c.address, headless::LinkTarget::NewWindow)) << testing::PrintToString(c.address);
    if (c.web) opened.push_back(c.address);
  }
  EXPECT_EQ(desktop->openedUrls, opened);
  EXPECT_EQ(Page()->CurrentUrl(), L"http://a/") << "the page stays where it is";
}

TEST_F(BrowserFixture, AReloadIsReportedLikeAnyNavigation) {
  CreateBrowser(kWebDlgBrowser);
  // The address with spaces is passed through unchanged, so the reload's events must carry it
  // exactly as written.
  ASSERT_TRUE(Page()->LoadPage(L"http://a/?client = 1"));
  // Clearing drops the first load's events, so the list below holds only the reload's.
  events.events.clear();
  ASSERT_EQ(Automation()->Refresh(), S_OK);
  EXPECT_TRUE(events.events.empty()) << "asynchronous, as every load";
  // Finishing without HTML gives no TitleChange, so the reload yields three events.
  ASSERT_TRUE(Page()->FinishNavigation());
  EXPECT_EQ(events.events, (std::vector<std::wstring>{L"BeforeNavigate2 http://a/?client = 1",
                                                      L"NavigateComplete2 http://a/?client = 1",
                                                      L"DocumentComplete http://a/?client = 1"}));
}

TEST_F(BrowserFixture, AFailedLoadReportsANavigationErrorAndLeavesNoDocument) {
  CreateBrowser(kWebDlgBrowser);
  ComPtr<IWebBrowser2> b = Automation();
  VARIANT url = BstrVariant(L"http://127.0.0.1:9/");
  ASSERT_EQ(b->Navigate2(&url, nullptr, nullptr, nullptr, nullptr), S_OK);
  VariantClear(&url);
  // -2 is passed on as the status. The frame is empty for the top-level load, and DocumentComplete
  // still follows the error.
  ASSERT_TRUE(Page()->FailNavigation(-2));
  EXPECT_EQ(events.events, (std::vector<std::wstring>{L"BeforeNavigate2 http://127.0.0.1:9/",
                                                      L"NavigateError http://127.0.0.1:9/ frame '' status -2",
                                                      L"DocumentComplete http://127.0.0.1:9/"}));
  ComPtr<IDispatch> doc;
  EXPECT_EQ(b->get_Document(doc.Put()), S_FALSE);
  EXPECT_FALSE(doc);
  // FailNavigation returns false once no load is pending.
  EXPECT_FALSE(Page()->FailNavigation(-2)) << "nothing pending any more";
}

TEST_F(BrowserFixture, ScriptCloseAsksTheHost) {
  CreateBrowser(kVipmsgWndBrowser);
  // EventLog's WindowClosing always cancels, so ScriptClose returns false after reporting exactly
  // one event.
  EXPECT_FALSE(Page()->ScriptClose());
  EXPECT_EQ(events.events, std::vector<std::wstring>{L"WindowClosing"});
}

TEST_F(BrowserFixture, AutomationThroughDispatchIdsAsThePopupsCallIt) {
  CreateBrowser(kPayWndBrowser);
  ComPtr<IWebBrowser2> b = Automation();
  VARIANT silent;
  silent.vt = VT_BOOL;
  silent.boolVal = VARIANT_TRUE;
  DISPID named = DISPID_PROPERTYPUT;
  // A property put must name its argument DISPID_PROPERTYPUT: one argument, one named.
  DISPPARAMS put{&silent, &named, 1, 1};
  EXPECT_EQ(b->Invoke(DISPID_WEBBROWSER_SILENT, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);
  VARIANT_BOOL s = VARIANT_FALSE;
  b->get_Silent(&s);
  EXPECT_EQ(s, VARIANT_TRUE);

  // Navigate: BSTR url followed by four variant pointers, all null.
  VARIANT args[5];
  // DISPPARAMS lists arguments last-first, so args[4] is Navigate's first parameter, the address.
  args[4] = BstrVariant(L"http://127.0.0.1:18080/pay/?g=dkmr");
  // Five arguments, none of them named, as a method call.
  DISPPARAMS nav{args, nullptr, 5, 0};
  EXPECT_EQ(b->Invoke(DISPID_WEBBROWSER_NAVIGATE, IID_NULL, 0, DISPATCH_METHOD, &nav, nullptr, nullptr, nullptr), S_OK);
  VariantClear(&args[4]);
  EXPECT_EQ(Page()->Navigations(), std::vector<std::wstring>{L"http://127.0.0.1:18080/pay/?g=dkmr"});
  EXPECT_EQ(b->Refresh(), S_OK);
  // Refresh is counted apart from the navigation list, which still holds the single address.
  EXPECT_EQ(Page()->Refreshes(), 1);
  VARIANT notAString;
  notAString.vt = VT_I4;
  // Navigate2 refuses an address that is not a string, returning E_INVALIDARG.
  EXPECT_EQ(b->Navigate2(&notAString, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);
}

TEST_F(BrowserFixture, TeardownFreesSiteAndBridgeOnceAndLeavesHeldInterfacesHarmless) {
  CreateBrowser(kWebDlgBrowser);
  Page()->LoadPage(L"http://a/");
  Page()->CallExternal(L"WD_JAPI", {L"getApiVersion"});
  // Detach keeps the reference that the ComPtr would otherwise release, so the interface outlives
  // the control.
  IWebBrowser2* held = Automation().Detach();
  // The window's order: release the site, then the browser window goes.
  site->Release();
  // Cleared so that TearDown does not release the site a second time.
  site = nullptr;
  EXPECT_EQ(bridgeDeletions, 0) << "the control still holds the site";
  browser.DestroyWindow();
  // Destroying the control drops its site reference, the last one left. That deletes the site, and
  // with it the bridge, exactly once.
  EXPECT_EQ(bridgeDeletions, 1);
  EXPECT_EQ(headless::Browser(parent.m_hWnd), nullptr);

  VARIANT url = BstrVariant(L"http://late/");
  // With the control gone, calls that need the page fail with E_FAIL, while Quit still succeeds.
  EXPECT_EQ(held->Navigate2(&url, nullptr, nullptr, nullptr, nullptr), E_FAIL);
  EXPECT_EQ(held->Refresh(), E_FAIL);
  EXPECT_EQ(held->Stop(), E_FAIL);
  EXPECT_EQ(held->Quit(), S_OK);
  VariantClear(&url);
  // Zero shows this was the last reference to the automation object.
  EXPECT_EQ(held->Release(), 0u);
  // Three is the count from the single load at the start (BeforeNavigate2, NavigateComplete2,
  // DocumentComplete), so nothing was added after teardown.
  EXPECT_EQ(events.events.size(), 3u) << "no event after teardown";
}

TEST_F(BrowserFixture, ReplacingTheSiteReleasesThePreviousOne) {
  CreateBrowser(kWebDlgBrowser);
  // Two references: the fixture's own, and the one the control took when the site was installed.
  EXPECT_EQ(site->RefCount(), 2);
  IOleObject* object = nullptr;
  browser.GetControlUnknown()->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object));
  IOleClientSite* current = nullptr;
  ASSERT_EQ(object->GetClientSite(&current), S_OK);
  EXPECT_EQ(current, static_cast<IOleClientSite*>(site));
  current->Release();
  // Clearing the client site makes the control release its reference, leaving only the fixture's.
  object->SetClientSite(nullptr);
  EXPECT_EQ(site->RefCount(), 1);
  EXPECT_TRUE(Page()->RightClick()) << "without a site the browser's menu is back";
  object->Release();
}

}  // namespace
