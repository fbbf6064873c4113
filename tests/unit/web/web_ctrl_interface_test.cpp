// The browser site object's answer tables, installation and ownership.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "com_fakes.h"
#include "browser/web_ctrl_config.h"
#include "browser/web_ctrl_interface.h"

using namespace platform;

namespace {

// A value no operation would store, to see whether an out value was cleared.
template <class T>
T* Garbage() {
  // A fixed non-null address that is only ever compared, never dereferenced. It shows whether an
  // operation wrote an out value.
  return reinterpret_cast<T*>(static_cast<std::uintptr_t>(0x5A5A5A50));
}

struct SiteFixture : ::testing::Test {
  // Counts deletions of fakes::External objects handed to the site.
  int deletions = 0;
  CWebCtrlInterFace* site = nullptr;
  void SetUp() override {
    // The fixture takes one reference, so each test starts at count 1. A test that drops that
    // reference itself sets site to null, so TearDown does not release it twice.
    site = new CWebCtrlInterFace;
    site->AddRef();
  }
  void TearDown() override {
    if (site) site->Release();
  }
};

// ---- Per-window configuration ----

struct ConfigCase {
  const char* window;
  WebCtrlConfig config;
  UINT controlId;
  DWORD hostFlags;
  // Whether GetExternal should hand the page the object passed in.
  bool external;
};

class WindowConfig : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(WindowConfig, SiteAnswersAsTheWindowNeeds) {
  const ConfigCase& c = GetParam();
  int deletions = 0;
  auto* external = new fakes::External(&deletions);
  // The site takes ownership of the external object and starts with one reference, which is
  // released at the end of this test.
  CWebCtrlInterFace* site = CreateWebCtrlSite(c.config, std::unique_ptr<IDispatch>(external));
  EXPECT_EQ(c.config.controlId, c.controlId);
  EXPECT_EQ(site->RefCount(), 1);

  DOCHOSTUIINFO info;
  info.pchHostCss = Garbage<OLECHAR>();
  info.pchHostNS = nullptr;
  info.dwDoubleClick = 7;
  ASSERT_EQ(site->GetHostInfo(&info), S_OK);
  // The site fills in size, flags and double-click, and leaves the CSS field alone. Flags are 12
  // for most windows and 4 for CWebDlg.
  EXPECT_EQ(info.cbSize, 20u);
  EXPECT_EQ(info.dwFlags, c.hostFlags);
  EXPECT_EQ(info.dwDoubleClick, 0u);
  EXPECT_EQ(info.pchHostCss, Garbage<OLECHAR>()) << "the CSS field is left as it was";

  IDispatch* got = Garbage<IDispatch>();
  HRESULT hr = site->GetExternal(&got);
  if (c.external) {
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(got, external);
    // Each successful GetExternal hands out a reference that the caller must release.
    got->Release();
  } else {
    EXPECT_EQ(hr, E_NOTIMPL);
    EXPECT_EQ(got, nullptr);
    // For a window without a bridge, the object is deleted at creation, before the site is
    // released.
    EXPECT_EQ(deletions, 1) << "a window without bridge does not keep an external object";
  }
  site->Release();
  EXPECT_EQ(deletions, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowConfig,
    ::testing::Values(ConfigCase{"CJihuoWnd", kJihuoWndBrowser, 171, 12, true},
                      ConfigCase{"CPayWnd", kPayWndBrowser, 172, 12, true},
                      ConfigCase{"CVipmsgWnd", kVipmsgWndBrowser, 173, 12, true},
                      ConfigCase{"CWebDlg", kWebDlgBrowser, 174, 4, true},
                      ConfigCase{"CSlignGame", kSlignGameBrowser, 175, 12, false}),
    [](const auto& info) { return std::string(info.param.window); });

// ---- IUnknown ----

TEST_F(SiteFixture, QueryInterfaceReachesBothPartsOnOneCount) {
  IOleClientSite* primary = static_cast<IOleClientSite*>(site);
  IDocHostUIHandler* secondary = nullptr;
  // Counting from the fixture's 1, each successful QueryInterface adds one: 2 here, 3 after the
  // query below, and 5 after the two IUnknown queries.
  ASSERT_EQ(primary->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void**>(&secondary)), S_OK);
  EXPECT_EQ(site->RefCount(), 2);
  IOleClientSite* back = nullptr;
  ASSERT_EQ(secondary->QueryInterface(IID_IOleClientSite, reinterpret_cast<void**>(&back)), S_OK);
  EXPECT_EQ(back, primary);
  EXPECT_EQ(site->RefCount(), 3);

  IUnknown* u1 = nullptr;
  IUnknown* u2 = nullptr;
  secondary->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u1));
  primary->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u2));
  EXPECT_EQ(u1, u2) << "one identity for both parts";
  // AddRef and Release through the second interface change the same count as the first.
  EXPECT_EQ(secondary->AddRef(), 6u);
  EXPECT_EQ(secondary->Release(), 5u);
  for (IUnknown* p : {static_cast<IUnknown*>(secondary), static_cast<IUnknown*>(back), u1, u2}) p->Release();
  EXPECT_EQ(site->RefCount(), 1);
}

TEST_F(SiteFixture, QueryInterfaceRefusals) {
  void* out = Garbage<void>();
  // IDispatch is refused, and the out pointer is nulled rather than left holding garbage.
  EXPECT_EQ(site->QueryInterface(IID_IDispatch, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  // A null out pointer is refused without touching the count.
  EXPECT_EQ(site->QueryInterface(IID_IUnknown, nullptr), E_INVALIDARG);
  EXPECT_EQ(site->RefCount(), 1);
}

// ---- Tables D and E: fallbacks without a default site, forwarding with one ----

struct Operation {
  const char* name;
  std::function<HRESULT(CWebCtrlInterFace*, void** out)> call;
  HRESULT fallback;
  // True for operations with an out pointer that must be set to null when the fallback is given.
  bool clearsOut;
};

// Each operation's fallback is its answer when no default site is set. With a default site, the
// tests expect the operation to be forwarded by this name.
const Operation kOperations[] = {
    {"SaveObject", [](CWebCtrlInterFace* s, void**) { return s->SaveObject(); }, E_FAIL, false},
    {"GetMoniker", [](CWebCtrlInterFace* s, void** o) { return s->GetMoniker(0, 0, reinterpret_cast<IMoniker**>(o)); }, E_NOTIMPL, true},
    {"GetContainer", [](CWebCtrlInterFace* s, void** o) { return s->GetContainer(reinterpret_cast<IOleContainer**>(o)); }, E_NOINTERFACE, true},
    {"ShowObject", [](CWebCtrlInterFace* s, void**) { return s->ShowObject(); }, S_OK, false},
    {"OnShowWindow", [](CWebCtrlInterFace* s, void**) { return s->OnShowWindow(TRUE); }, S_OK, false},
    {"RequestNewObjectLayout", [](CWebCtrlInterFace* s, void**) { return s->RequestNewObjectLayout(); }, E_NOTIMPL, false},
    {"ShowUI", [](CWebCtrlInterFace* s, void**) { return s->ShowUI(0, nullptr, nullptr, nullptr, nullptr); }, S_FALSE, false},
    {"HideUI", [](CWebCtrlInterFace* s, void**) { return s->HideUI(); }, E_NOTIMPL, false},
    {"UpdateUI", [](CWebCtrlInterFace* s, void**) { return s->UpdateUI(); }, E_NOTIMPL, false},
    {"EnableModeless", [](CWebCtrlInterFace* s, void**) { return s->EnableModeless(TRUE); }, E_NOTIMPL, false},
    {"OnDocWindowActivate", [](CWebCtrlInterFace* s, void**) { return s->OnDocWindowActivate(TRUE); }, E_NOTIMPL, false},
    {"OnFrameWindowActivate", [](CWebCtrlInterFace* s, void**) { return s->OnFrameWindowActivate(TRUE); }, E_NOTIMPL, false},
    {"ResizeBorder", [](CWebCtrlInterFace* s, void**) { return s->ResizeBorder(nullptr, nullptr, TRUE); }, E_NOTIMPL, false},
    {"TranslateAccelerator", [](CWebCtrlInterFace* s, void**) { return s->TranslateAccelerator(nullptr, nullptr, 0); }, E_NOTIMPL, false},
    {"GetOptionKeyPath", [](CWebCtrlInterFace* s, void** o) { return s->GetOptionKeyPath(reinterpret_cast<LPOLESTR*>(o), 0); }, E_NOTIMPL, true},
    {"GetDropTarget", [](CWebCtrlInterFace* s, void** o) { return s->GetDropTarget(nullptr, reinterpret_cast<IDropTarget**>(o)); }, E_NOTIMPL, true},
    {"GetExternal", [](CWebCtrlInterFace* s, void** o) { return s->GetExternal(reinterpret_cast<IDispatch**>(o)); }, E_NOTIMPL, true},
    {"TranslateUrl", [](CWebCtrlInterFace* s, void** o) { return s->TranslateUrl(0, nullptr, reinterpret_cast<LPOLESTR*>(o)); }, S_FALSE, true},
    {"FilterDataObject", [](CWebCtrlInterFace* s, void** o) { return s->FilterDataObject(nullptr, reinterpret_cast<IDataObject**>(o)); }, S_FALSE, true},
};

TEST_F(SiteFixture, WithoutDefaultSiteEveryOperationGivesItsFallback) {
  for (const auto& op : kOperations) {
    void* out = Garbage<void>();
    EXPECT_EQ(op.call(site, &out), op.fallback) << op.name;
    if (op.clearsOut) {
      EXPECT_EQ(out, nullptr) << op.name;
      // An out pointer that cannot be written is skipped, the answer stays the same.
      EXPECT_EQ(op.call(site, nullptr), op.fallback) << op.name;
    }
  }
}

TEST_F(SiteFixture, WithDefaultSiteEveryOperationIsForwardedWithItsAnswer) {
  // A distinctive answer that no fallback gives.
  const HRESULT answer = static_cast<HRESULT>(0x80041234u);
  fakes::DefaultSite def(true, answer);
  // GetDropTarget reads a separate answer on the fake, since the site turns an S_FALSE from it
  // into E_FAIL. Setting it to the same distinctive answer makes every operation pass the answer
  // through unchanged.
  def.dropTargetAnswer = answer;
  site->SetDefaultClientSite(&def);
  for (const auto& op : kOperations) {
    def.calls.clear();
    void* out = nullptr;
    EXPECT_EQ(op.call(site, &out), answer) << op.name;
    // Exactly one forwarded call, under the operation's own name, shows that nothing is forwarded
    // twice or to the wrong method.
    ASSERT_EQ(def.calls.size(), 1u) << op.name;
    EXPECT_EQ(def.calls[0], op.name);
  }
  site->SetDefaultClientSite(nullptr);
}

TEST_F(SiteFixture, DefaultSiteWithoutUiHandlerForwardsOnlyTheSiteOperations) {
  const HRESULT answer = static_cast<HRESULT>(0x80041234u);
  // This default site has no UI handler. Only the client-site operations can be forwarded, and the
  // handler operations give their fallbacks.
  fakes::DefaultSite def(false, answer);
  site->SetDefaultClientSite(&def);
  EXPECT_EQ(site->DefaultUIHandler(), nullptr);
  for (const auto& op : kOperations) {
    void* out = nullptr;
    bool sitePart = std::string(op.name) == "SaveObject" || std::string(op.name) == "GetMoniker" ||
                    std::string(op.name) == "GetContainer" || std::string(op.name) == "ShowObject" ||
                    std::string(op.name) == "OnShowWindow" || std::string(op.name) == "RequestNewObjectLayout";
    EXPECT_EQ(op.call(site, &out), sitePart ? answer : op.fallback) << op.name;
  }
  site->SetDefaultClientSite(nullptr);
}

TEST_F(SiteFixture, ContextMenuIsAlwaysClaimedEvenWithADefaultHandler) {
  fakes::DefaultSite def(true, S_FALSE);
  site->SetDefaultClientSite(&def);
  POINT pt{10, 10};
  // The context menu is claimed with S_OK even when the default handler would decline it.
  EXPECT_EQ(site->ShowContextMenu(0, &pt, nullptr, nullptr), S_OK);
  EXPECT_TRUE(def.calls.empty()) << "never forwarded";
  site->SetDefaultClientSite(nullptr);
}

TEST_F(SiteFixture, DropTargetSFalseFromTheDefaultHandlerBecomesEFail) {
  fakes::DefaultSite def(true, S_OK);
  site->SetDefaultClientSite(&def);
  IDropTarget* out = nullptr;
  def.dropTargetAnswer = S_FALSE;
  // An S_FALSE drop target from the handler is reported as E_FAIL, while S_OK passes through
  // unchanged.
  EXPECT_EQ(site->GetDropTarget(nullptr, &out), E_FAIL);
  def.dropTargetAnswer = S_OK;
  EXPECT_EQ(site->GetDropTarget(nullptr, &out), S_OK);
  site->SetDefaultClientSite(nullptr);
}

TEST_F(SiteFixture, HostInfoForwardedToTheDefaultHandler) {
  fakes::DefaultSite def(true, S_OK);
  site->SetDefaultClientSite(&def);
  DOCHOSTUIINFO info;
  EXPECT_EQ(site->GetHostInfo(&info), S_OK);
  // With a handler present, GetHostInfo goes to the handler once, and the flags come out 0, not a
  // window's configured flags.
  EXPECT_EQ(info.dwFlags, 0u) << "the default handler filled nothing";
  ASSERT_EQ(def.calls.size(), 1u);
  EXPECT_EQ(def.calls[0], "GetHostInfo");
  site->SetDefaultClientSite(nullptr);
}

// ---- Default site references ----

TEST_F(SiteFixture, DefaultSiteAndHandlerAreHeldOnceAndReleasedOnDetachAndDestruction) {
  fakes::DefaultSite def(true, S_OK);
  site->SetDefaultClientSite(&def);
  // The fake serves as both site and handler, so the site object holds one reference on each.
  EXPECT_EQ(def.refs, 2) << "one on the site, one on its handler";
  site->SetDefaultClientSite(nullptr);
  EXPECT_EQ(def.refs, 0);
  EXPECT_EQ(site->DefaultSite(), nullptr);
  EXPECT_EQ(site->DefaultUIHandler(), nullptr);

  site->SetDefaultClientSite(&def);
  // Setting the same default again must release the old references before taking new ones, so the
  // count stays at 2.
  site->SetDefaultClientSite(&def);  // replacing does not leak the previous references
  EXPECT_EQ(def.refs, 2);
  // Destroying the site releases the default site and its handler.
  site->Release();
  site = nullptr;
  EXPECT_EQ(def.refs, 0);
}

// ---- The external object ----

TEST_F(SiteFixture, EachGetExternalTakesAReferenceAndOnlyTheSiteDeletesIt) {
  auto* external = new fakes::External(&deletions);
  site->SetExternal(std::unique_ptr<IDispatch>(external));
  IDispatch* a = nullptr;
  IDispatch* b = nullptr;
  ASSERT_EQ(site->GetExternal(&a), S_OK);
  ASSERT_EQ(site->GetExternal(&b), S_OK);
  EXPECT_EQ(a, external);
  // Each GetExternal adds one reference to the same object.
  EXPECT_EQ(external->refs, 2);
  a->Release();
  b->Release();
  EXPECT_EQ(external->refs, 0);
  // The external object's lifetime belongs to the site: reference counting never frees it, and
  // only destroying the site deletes it.
  EXPECT_EQ(deletions, 0) << "releasing never frees it";
  site->Release();
  site = nullptr;
  EXPECT_EQ(deletions, 1);
}

TEST_F(SiteFixture, GetExternalWithNoObjectAndNoHandlerLeavesThePageWithout) {
  IDispatch* out = Garbage<IDispatch>();
  // With no object and no default handler, the page gets E_NOTIMPL and a null out pointer.
  EXPECT_EQ(site->GetExternal(&out), E_NOTIMPL);
  EXPECT_EQ(out, nullptr);
}

TEST_F(SiteFixture, GetExternalPrefersTheOwnObjectOverTheDefaultHandler) {
  fakes::DefaultSite def(true, E_FAIL);
  site->SetDefaultClientSite(&def);
  auto* external = new fakes::External(&deletions);
  site->SetExternal(std::unique_ptr<IDispatch>(external));
  IDispatch* out = nullptr;
  EXPECT_EQ(site->GetExternal(&out), S_OK);
  // When the site has its own object, the default handler is never asked, even though it would
  // answer E_FAIL.
  EXPECT_TRUE(def.calls.empty());
  out->Release();
  site->SetDefaultClientSite(nullptr);
}

// ---- Installation ----

struct InstallFixture : SiteFixture {
  fakes::Control control;
  fakes::DefaultSite previous{true, static_cast<HRESULT>(0x80041234u)};
  void SetUp() override {
    SiteFixture::SetUp();
    // The fake control reports this as its current site, which installation should keep as the
    // default.
    control.previousSite = &previous;
  }
  void TearDown() override {
    // The control drops its reference to the site before the fixture releases its own.
    control.SetClientSite(nullptr);
    SiteFixture::TearDown();
  }
};

TEST_F(InstallFixture, TheSiteReplacesTheControlsSiteAndForwardsToIt) {
  InstallWebCtrlSite(static_cast<IWebBrowser2*>(&control), site);
  EXPECT_EQ(control.site, static_cast<IOleClientSite*>(site));
  // After installation the site has two references, the window's and the control's.
  EXPECT_EQ(site->RefCount(), 2) << "the window's reference and the control's own";
  EXPECT_EQ(previous.refs, 2) << "the site object holds the previous site and its handler, nothing more";
  EXPECT_EQ(control.refs, 0) << "every interface taken from the control is released";
  // SaveObject returns the previous site's distinctive answer, so calls are forwarded to it, while
  // the context menu is still claimed with S_OK.
  EXPECT_EQ(site->SaveObject(), static_cast<HRESULT>(0x80041234u));
  EXPECT_EQ(site->ShowContextMenu(0, nullptr, nullptr, nullptr), S_OK);
}

TEST_F(InstallFixture, AFailedGetClientSiteStillInstallsWithoutDefault) {
  // When the control cannot report its current site, the new site is still installed, with no
  // default, and its own fallbacks answer.
  control.getClientSiteAnswer = E_FAIL;
  InstallWebCtrlSite(static_cast<IWebBrowser2*>(&control), site);
  EXPECT_EQ(control.site, static_cast<IOleClientSite*>(site));
  EXPECT_EQ(site->DefaultSite(), nullptr);
  EXPECT_EQ(site->SaveObject(), E_FAIL);
  EXPECT_EQ(previous.refs, 0);
}

TEST_F(InstallFixture, ControlsThatLackAnInterfaceKeepTheirOwnSite) {
  struct Case {
    bool browser, oleObject;
  };
  for (Case c : {Case{false, true}, Case{true, false}}) {
    // When the control refuses either interface the fake can withhold, SetClientSite is never
    // called and the site count stays at 1.
    control.answersBrowser = c.browser;
    control.answersOleObject = c.oleObject;
    InstallWebCtrlSite(static_cast<IWebBrowser2*>(&control), site);
    EXPECT_EQ(control.setClientSiteCalls, 0);
    EXPECT_EQ(site->RefCount(), 1);
    // Every interface taken from the control is released, whether installation went ahead or not.
    EXPECT_EQ(control.refs, 0);
  }
}

TEST_F(InstallFixture, NoSiteObjectInstallsNothing) {
  // A null site or a null control makes installation do nothing at all.
  InstallWebCtrlSite(static_cast<IWebBrowser2*>(&control), nullptr);
  InstallWebCtrlSite(nullptr, site);
  EXPECT_EQ(control.setClientSiteCalls, 0);
  EXPECT_EQ(control.refs, 0);
}

TEST_F(InstallFixture, TheSiteLivesUntilTheControlLetsGoToo) {
  auto* external = new fakes::External(&deletions);
  site->SetExternal(std::unique_ptr<IDispatch>(external));
  InstallWebCtrlSite(static_cast<IWebBrowser2*>(&control), site);
  site->Release();  // the window gives up its reference
  site = nullptr;
  // The control still holds the site, so the external object survives the window's release.
  EXPECT_EQ(deletions, 0);
  control.SetClientSite(nullptr);  // the control goes
  // Only once the control lets go does the site die, which deletes the external object and
  // releases the previous site.
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(previous.refs, 0);
}

}  // namespace
