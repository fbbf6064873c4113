// The control inside a real window: creation and in-place activation, size following the host,
// the site's document host answers, silence, navigation without a page engine, and the COM
// objects' lifetime.
#include "product_headers.h"
#include "win32/win32_sdk.h"
#include <oleidl.h>

#include "browser_fixture.h"

using namespace std::chrono_literals;
namespace win32 = platform::win32;

namespace browser_test {
namespace {

::SIZE ClientSize(::HWND w) {
  ::RECT r{};
  ::GetClientRect(w, &r);
  return {r.right - r.left, r.bottom - r.top};
}

// The control's own window inside the host.
::HWND ControlWindow(win32::Win32BrowserView* view) {
  ::HWND w = nullptr;
  if (auto inPlace = win32::Query<::IOleInPlaceObject>(view->Browser(), ::IID_IOleInPlaceObject)) inPlace->GetWindow(&w);
  return w;
}

using ControlInWindow = WebBrowserFixture;

TEST_F(ControlInWindow, TheControlIsInPlaceActiveInsideTheHostAndFollowsItsSize) {
  CreateBrowser(kWebDlgBrowser);
  auto* view = View();
  ASSERT_NE(view, nullptr) << "the engine behind the control is the WebBrowser control";
  EXPECT_EQ(view->NativeHost(), NativeHost());
  EXPECT_TRUE(view->Site()->InPlaceActive());
  ::HWND control = ControlWindow(view);
  ASSERT_NE(control, nullptr);
  EXPECT_TRUE(::IsChild(NativeHost(), control));
  ::SIZE size = ClientSize(control);
  EXPECT_EQ(size.cx, kWidth);
  EXPECT_EQ(size.cy, kHeight);

  struct Case {
    int width, height;
  };
  for (Case c : {Case{400, 300}, Case{640, 480}, Case{1, 1}}) {
    ::RECT r{0, 0, c.width, c.height};
    ::AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
    ::SetWindowPos(NativeHost(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    PumpUntil([] { return false; }, 50ms);
    size = ClientSize(control);
    EXPECT_EQ(size.cx, c.width) << c.width << "x" << c.height;
    EXPECT_EQ(size.cy, c.height) << c.width << "x" << c.height;
  }
}

TEST_F(ControlInWindow, TheSiteAnswersTheDocumentHostAsTheWindowsSiteDoes) {
  struct Case {
    const char* name;
    WebCtrlConfig config;
    bool installSite;
    ::HRESULT contextMenu;  // S_OK: claimed, no menu
    bool scrollBars;
    bool external;
  };
  const Case cases[] = {
      {"access page", kWebDlgBrowser, true, S_OK, true, true},
      {"game window", kSlignGameBrowser, true, S_OK, false, false},
      {"control's own site", kWebDlgBrowser, false, S_FALSE, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CreateBrowser(c.config, c.installSite);
    auto handler = UiHandler();
    ASSERT_TRUE(handler);
    ::POINT pt{10, 10};
    EXPECT_EQ(handler->ShowContextMenu(CONTEXT_MENU_DEFAULT, &pt, nullptr, nullptr), c.contextMenu);

    ::DOCHOSTUIINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_EQ(handler->GetHostInfo(&info), S_OK);
    EXPECT_EQ((info.dwFlags & DOCHOSTUIFLAG_SCROLL_NO) == 0, c.scrollBars);
    platform::DOCHOSTUIINFO siteInfo;
    siteInfo.cbSize = sizeof(siteInfo);
    const platform::DWORD expected = c.installSite && SUCCEEDED(site->GetHostInfo(&siteInfo)) ? siteInfo.dwFlags : 0;
    EXPECT_EQ(info.dwFlags, expected) << "the installed site's flags, 3-D border included";

    ::IDispatch* external = reinterpret_cast<::IDispatch*>(1);
    const ::HRESULT hr = handler->GetExternal(&external);
    EXPECT_EQ(external != nullptr, c.external);
    EXPECT_EQ(hr, c.external ? S_OK : S_FALSE);
    if (external) external->Release();
    handler.Reset();
    TearDown();
    SetUp();
  }
}

TEST_F(ControlInWindow, ASilentBrowserShowsNoneOfThePagesMessageBoxes) {
  CreateBrowser(kWebDlgBrowser);
  auto handler = UiHandler();
  auto showUi = win32::Query<::IDocHostShowUI>(handler.Get(), win32::kIidDocHostShowUI);
  ASSERT_TRUE(showUi);
  wchar_t text[] = L"leave?", caption[] = L"page";
  ::LRESULT answer = -1;
  EXPECT_EQ(showUi->ShowMessage(NativeHost(), text, caption, MB_OK, nullptr, 0, &answer), S_FALSE)
      << "not silent: the engine shows it";

  ASSERT_EQ(Automation()->put_Silent(VARIANT_TRUE), S_OK);
  struct Case {
    ::DWORD type;
    ::LRESULT answer;
  };
  for (Case c : {Case{MB_OK | MB_ICONWARNING, IDOK}, Case{MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL}}) {
    answer = -1;
    EXPECT_EQ(showUi->ShowMessage(NativeHost(), text, caption, c.type, nullptr, 0, &answer), S_OK);
    EXPECT_EQ(answer, c.answer) << "type " << c.type;
  }

  // The control itself is made silent with the next navigation (its script error boxes).
  platform::VARIANT url = platform::BstrVariant(L"about:blank");
  EXPECT_EQ(Automation()->Navigate2(&url, nullptr, nullptr, nullptr, nullptr), S_OK);
  platform::VariantClear(&url);
  ::VARIANT_BOOL silent = VARIANT_FALSE;
  ASSERT_EQ(View()->Browser()->get_Silent(&silent), S_OK);
  EXPECT_EQ(silent, VARIANT_TRUE);
}

// Wine has no page engine here: the control takes navigations but loads nothing. What must hold
// is that the layer's calls go through and nothing breaks while the control has nothing to show.
TEST_F(ControlInWindow, NavigationWithoutAPageEngineKeepsTheControlWorking) {
  CreateBrowser(kWebDlgBrowser);
  auto automation = Automation();
  for (const wchar_t* address : {L"about:blank", L"http://127.0.0.1:9/none", L"file:///c:/nothing-here.html"}) {
    platform::VARIANT url = platform::BstrVariant(address);
    EXPECT_EQ(automation->Navigate2(&url, nullptr, nullptr, nullptr, nullptr), S_OK);
    platform::VariantClear(&url);
    PumpUntil([] { return false; }, 300ms);
  }
  EXPECT_EQ(automation->Refresh(), S_OK);
  EXPECT_EQ(automation->Stop(), S_OK);
  PumpUntil([] { return false; }, 200ms);
  for (const auto& e : events.events) ADD_FAILURE() << "unexpected event without a page engine: " << std::string(e.begin(), e.end());
  platform::IDispatch* document = nullptr;
  EXPECT_EQ(automation->get_Document(&document), S_FALSE) << "no document was completed";
  EXPECT_TRUE(View()->Site()->InPlaceActive());
}

TEST_F(ControlInWindow, TheControlsObjectsAreGoneWithTheWindowEvenWhenThePageHoldsOne) {
  ASSERT_EQ(win32::LiveBrowserComObjects().load(), 0);
  CreateBrowser(kWebDlgBrowser);
  EXPECT_GE(win32::LiveBrowserComObjects().load(), 4) << "site, frame, external object, events sink";
  // The page keeps the external object past the window.
  ::IDispatch* external = nullptr;
  ASSERT_EQ(UiHandler()->GetExternal(&external), S_OK);
  ASSERT_NE(external, nullptr);
  const std::wstring name = L"WD_JAPI";
  ::LPOLESTR names[] = {const_cast<wchar_t*>(name.c_str())};
  ::DISPID id = DISPID_UNKNOWN;
  ASSERT_EQ(external->GetIDsOfNames(::IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);

  browser.DestroyWindow();
  PumpUntil([] { return false; }, 100ms);
  EXPECT_EQ(win32::LiveBrowserComObjects().load(), 1) << "only the object the page holds";

  ::VARIANT arg;
  ::VariantInit(&arg);
  arg.vt = VT_BSTR;
  arg.bstrVal = ::SysAllocString(L"ShowIM");
  ::DISPPARAMS params{&arg, nullptr, 1, 0};
  ::VARIANT result;
  ::VariantInit(&result);
  EXPECT_EQ(external->Invoke(id, ::IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr, nullptr),
            E_UNEXPECTED);
  ::VariantClear(&arg);
  EXPECT_TRUE(commands.calls.empty()) << "nothing reaches a window that is gone";
  EXPECT_EQ(external->Release(), 0u);
  EXPECT_EQ(win32::LiveBrowserComObjects().load(), 0);
}

}  // namespace
}  // namespace browser_test
