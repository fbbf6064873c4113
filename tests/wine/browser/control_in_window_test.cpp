// The control inside a real window: creation and in-place activation, size following the host,
// the site's document host answers, silence, navigation without a page engine, and the COM
// objects' lifetime.
#include "product_headers.h"
#include "win32/win32_sdk.h"
#include <oleidl.h>

#include "browser_fixture.h"
#include "win32/browser/browser_keys.h"

namespace win32 = platform::win32;

namespace browser_test {
namespace {

// EnumChildWindows callback. The LPARAM carries the address of an int counter, and returning TRUE
// keeps the enumeration going so every window is counted.
BOOL CALLBACK CountWindow(::HWND, ::LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

// EnumChildWindows also walks grandchildren, so this counts every descendant of w. A result of 0
// means nothing at all is left under it.
int ChildWindows(::HWND w) {
  int n = 0;
  ::EnumChildWindows(w, CountWindow, reinterpret_cast<::LPARAM>(&n));
  return n;
}

::SIZE ClientSize(::HWND w) {
  ::RECT r{};
  ::GetClientRect(w, &r);
  // GetClientRect reports left and top as 0, so this pair is simply the width and height of the
  // client area.
  return {r.right - r.left, r.bottom - r.top};
}

// The control's own window inside the host.
::HWND ControlWindow(win32::Win32BrowserView* view) {
  ::HWND w = nullptr;
  // If the browser gives no IOleInPlaceObject, or GetWindow fails, w stays null. The tests assert
  // against that null.
  if (auto inPlace = win32::Query<::IOleInPlaceObject>(view->Browser(), ::IID_IOleInPlaceObject)) inPlace->GetWindow(&w);
  return w;
}

using ControlInWindow = WebBrowserFixture;

TEST_F(ControlInWindow, TheControlIsInPlaceActiveInsideTheHostAndFollowsItsSize) {
  CreateBrowser(kWebDlgBrowser);
  auto* view = View();
  // Every later step dereferences view, so a null view ends the test here instead of crashing it.
  ASSERT_NE(view, nullptr) << "the engine behind the control is the WebBrowser control";
  EXPECT_EQ(view->NativeHost(), NativeHost());
  EXPECT_TRUE(view->Site()->InPlaceActive());
  ::HWND control = ControlWindow(view);
  ASSERT_NE(control, nullptr);
  // IsChild is true for any descendant, not only direct children of the host.
  EXPECT_TRUE(::IsChild(NativeHost(), control));
  ::SIZE size = ClientSize(control);
  // Before any resize, the control fills the fixture's kWidth by kHeight client area.
  EXPECT_EQ(size.cx, kWidth);
  EXPECT_EQ(size.cy, kHeight);

  struct Case {
    int width, height;
  };
  // Each case is a client size. AdjustWindowRectEx turns it into the outer size of an overlapped
  // window with no menu, so after SetWindowPos the host's client width should equal c.width.
  for (Case c : {Case{400, 300}, Case{640, 480}, Case{230, 120}}) {
    ::RECT r{0, 0, c.width, c.height};
    ::AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
    ::SetWindowPos(NativeHost(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    // The predicate never holds, so the message loop runs for the full 50 ms and the host's resize
    // reaches the control.
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    const ::SIZE host = ClientSize(NativeHost());
    EXPECT_EQ(host.cx, c.width);
    size = ClientSize(control);
    // The control is compared with the host's measured client size, not with c, so the check does
    // not depend on how the host's height came out.
    EXPECT_EQ(size.cx, host.cx) << c.width << "x" << c.height;
    EXPECT_EQ(size.cy, host.cy) << c.width << "x" << c.height;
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
  // Without an installed site, the control's own site answers: it does not claim the context menu
  // (S_FALSE) and hands out no external object.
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
    // The default menu is requested at point 10,10 with no command target and no object.
    EXPECT_EQ(handler->ShowContextMenu(CONTEXT_MENU_DEFAULT, &pt, nullptr, nullptr), c.contextMenu);

    ::DOCHOSTUIINFO info{};
    // cbSize has to be filled in before GetHostInfo is called.
    info.cbSize = sizeof(info);
    ASSERT_EQ(handler->GetHostInfo(&info), S_OK);
    // Scroll bars are shown exactly when DOCHOSTUIFLAG_SCROLL_NO is clear.
    EXPECT_EQ((info.dwFlags & DOCHOSTUIFLAG_SCROLL_NO) == 0, c.scrollBars);
    platform::DOCHOSTUIINFO siteInfo;
    siteInfo.cbSize = sizeof(siteInfo);
    // The handler must pass on the installed site's flags unchanged. With no site installed, or
    // when the site's call fails, the expected flags are 0.
    const platform::DWORD expected = c.installSite && SUCCEEDED(site->GetHostInfo(&siteInfo)) ? siteInfo.dwFlags : 0;
    EXPECT_EQ(info.dwFlags, expected) << "the installed site's flags, 3-D border included";

    ::IDispatch* external = reinterpret_cast<::IDispatch*>(1);
    const ::HRESULT hr = handler->GetExternal(&external);
    EXPECT_EQ(external != nullptr, c.external);
    EXPECT_EQ(hr, c.external ? S_OK : S_FALSE);
    // This releases only the reference that GetExternal handed out.
    if (external) external->Release();
    // The handler is dropped before TearDown destroys the browser. SetUp then gives the next case
    // a fresh fixture.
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
  // While the browser is not silent, S_FALSE lets the engine show the box itself.
  EXPECT_EQ(showUi->ShowMessage(NativeHost(), text, caption, MB_OK, nullptr, 0, &answer), S_FALSE)
      << "not silent: the engine shows it";

  ASSERT_EQ(Automation()->put_Silent(VARIANT_TRUE), S_OK);
  struct Case {
    ::DWORD type;
    ::LRESULT answer;
  };
  // Once silent, the handler claims each box (S_OK) and supplies the answer itself. An OK box gets
  // IDOK, and an OK/Cancel box gets IDCANCEL.
  for (Case c : {Case{MB_OK | MB_ICONWARNING, IDOK}, Case{MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL}}) {
    // Resetting the answer means a value left from the previous case cannot satisfy the check.
    answer = -1;
    EXPECT_EQ(showUi->ShowMessage(NativeHost(), text, caption, c.type, nullptr, 0, &answer), S_OK);
    EXPECT_EQ(answer, c.answer) << "type " << c.type;
  }

  // The control itself is made silent with the next navigation (its script error boxes).
  platform::VARIANT url = platform::BstrVariant(L"about:blank");
  EXPECT_EQ(Automation()->Navigate2(&url, nullptr, nullptr, nullptr, nullptr), S_OK);
  platform::VariantClear(&url);
  ::VARIANT_BOOL silent = VARIANT_FALSE;
  // The control's own Silent property is read through the view's browser, not through the
  // automation object that was set.
  ASSERT_EQ(View()->Browser()->get_Silent(&silent), S_OK);
  EXPECT_EQ(silent, VARIANT_TRUE);
}

// Wine has no page engine here: the control takes each navigation (BeforeNavigate2, which the
// window may refuse) and then fails to load it (NavigateError, with no error page of the
// control's). A reload is a navigation to the current address like any other.
TEST_F(ControlInWindow, NavigationsWithoutAPageEngineAreReportedAsFailedLoads) {
  CreateBrowser(kWebDlgBrowser);
  auto automation = Automation();
  // go waits until at least the expected number of events is logged, or 5 seconds pass. The ASSERT
  // after each call checks the exact count.
  auto go = [&](const wchar_t* address, std::size_t expected) {
    platform::VARIANT url = platform::BstrVariant(address);
    EXPECT_EQ(automation->Navigate2(&url, nullptr, nullptr, nullptr, nullptr), S_OK);
    platform::VariantClear(&url);
    PumpUntil([&] { return events.events.size() >= expected; }, std::chrono::seconds(5));
  };
  // A local about: address and an unreachable loopback port both fail in the same way.
  for (const wchar_t* address : {L"about:blank", L"http://127.0.0.1:9/none"}) {
    events.events.clear();
    go(address, 2);
    ASSERT_EQ(events.events.size(), 2u) << address;
    EXPECT_EQ(events.events[0], std::wstring(L"BeforeNavigate2 ") + address);
    // rfind with position 0 is a prefix test. The event has to start with "NavigateError <address>
    // -", that is, a negative status.
    EXPECT_EQ(events.events[1].rfind(std::wstring(L"NavigateError ") + address + L" -", 0), 0u)
        << "an engine error number (negative)";
  }

  events.events.clear();
  // Refresh navigates again to the last address, which is the unreachable one from the loop.
  EXPECT_EQ(automation->Refresh(), S_OK);
  PumpUntil([&] { return events.events.size() >= 2; }, std::chrono::seconds(5));
  ASSERT_EQ(events.events.size(), 2u);
  EXPECT_EQ(events.events[0], L"BeforeNavigate2 http://127.0.0.1:9/none");

  events.events.clear();
  // With this set, the event log refuses the next BeforeNavigate2.
  events.cancelNavigation = true;
  go(L"http://127.0.0.1:9/refused", 1);
  // go returns after one event, so this extra wait gives a NavigateError time to arrive if one
  // were coming.
  PumpUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(events.events, std::vector<std::wstring>{L"BeforeNavigate2 http://127.0.0.1:9/refused"})
      << "a refused navigation goes no further";

  EXPECT_EQ(automation->Stop(), S_OK);
  platform::IDispatch* document = nullptr;
  // The control never completed a document, so get_Document answers S_FALSE.
  EXPECT_EQ(automation->get_Document(&document), S_FALSE) << "no document was completed";
  // Failed and refused loads leave the control in-place active.
  EXPECT_TRUE(View()->Site()->InPlaceActive());
}

TEST_F(ControlInWindow, TheControlsObjectsAreGoneWithTheWindowEvenWhenThePageHoldsOne) {
  // The counter starts at zero, so the counts below cover only this test's objects.
  ASSERT_EQ(win32::LiveBrowserComObjects().load(), 0);
  CreateBrowser(kWebDlgBrowser);
  EXPECT_GE(win32::LiveBrowserComObjects().load(), 4) << "site, frame, external object, events sink";
  // The page keeps the external object past the window.
  ::IDispatch* external = nullptr;
  ASSERT_EQ(UiHandler()->GetExternal(&external), S_OK);
  ASSERT_NE(external, nullptr);
  // The id is resolved while the window still exists and is used after the window is gone.
  const std::wstring name = L"WD_JAPI";
  ::LPOLESTR names[] = {const_cast<wchar_t*>(name.c_str())};
  ::DISPID id = DISPID_UNKNOWN;
  ASSERT_EQ(external->GetIDsOfNames(::IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);

  EXPECT_GT(ChildWindows(NativeHost()), 0) << "the control's window";
  // Destroying the window must release every COM object except the external object the test still
  // holds.
  browser.DestroyWindow();
  // Pumping for 100 ms lets any deferred releases run before the count is read.
  PumpUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(win32::LiveBrowserComObjects().load(), 1) << "only the object the page holds";
  EXPECT_EQ(ChildWindows(NativeHost()), 0) << "the control's window went with it";

  ::VARIANT arg;
  ::VariantInit(&arg);
  arg.vt = VT_BSTR;
  // "ShowIM" is passed as a command word. It would reach the commands log if the call were not
  // stopped.
  arg.bstrVal = ::SysAllocString(L"ShowIM");
  ::DISPPARAMS params{&arg, nullptr, 1, 0};
  ::VARIANT result;
  ::VariantInit(&result);
  // A call on the orphaned external object fails with E_UNEXPECTED instead of running.
  EXPECT_EQ(external->Invoke(id, ::IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr, nullptr),
            E_UNEXPECTED);
  ::VariantClear(&arg);
  EXPECT_TRUE(commands.calls.empty()) << "nothing reaches a window that is gone";
  // Release returning 0 shows the test held the last reference. Dropping it brings the live count
  // back to zero.
  EXPECT_EQ(external->Release(), 0u);
  EXPECT_EQ(win32::LiveBrowserComObjects().load(), 0);
}

TEST_F(ControlInWindow, KeysAreOfferedToTheControlWhoseWindowTheyAreFor) {
  CreateBrowser(kWebDlgBrowser);
  auto* view = View();
  ASSERT_NE(view, nullptr);
  ::HWND control = view->ControlWindow();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control, ControlWindow(view));
  // BrowserViewHolding maps a window to the view whose control owns it. The host and null map to
  // no view.
  EXPECT_EQ(win32::BrowserViewHolding(control), view);
  EXPECT_EQ(win32::BrowserViewHolding(NativeHost()), nullptr) << "the host is not the control's";
  EXPECT_EQ(win32::BrowserViewHolding(nullptr), nullptr);
  // A window inside the control's (as the page's document window is) belongs to it too.
  ::HWND inner = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, control, nullptr, nullptr, nullptr);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(win32::BrowserViewHolding(inner), view);

  ::MSG click{inner, WM_LBUTTONDOWN, 0, 0, 0, {}};
  // A mouse message is never translated, even when it is for a window inside the control.
  EXPECT_FALSE(win32::TranslateBrowserKey(&click)) << "only keys are offered";
  ::MSG elsewhere{NativeHost(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
  // A key for the host is outside the control's windows, so it is not offered.
  EXPECT_FALSE(win32::TranslateBrowserKey(&elsewhere));
  ::MSG tab{inner, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  win32::TranslateBrowserKey(&tab);  // what the control does with it is its own affair here
  ::DestroyWindow(inner);

  browser.DestroyWindow();
  EXPECT_EQ(win32::BrowserViewHolding(control), nullptr) << "no view once the control is gone";
  // Destroying the window also removes the view from the registry of live views.
  EXPECT_TRUE(win32::Win32BrowserView::LiveViews().empty());
}

}  // namespace
}  // namespace browser_test
