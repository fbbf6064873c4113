// The control's events: taken apart by the events sink in the order the control passes them, the
// refusals it always gives, and the view reporting them to the layer's control (the page's own
// loads only, failures that are errors only).
#include "product_headers.h"
#include "win32/win32_sdk.h"
#include <exdisp.h>
#include <exdispid.h>
#include <oleauto.h>

#include "browser_fixture.h"
#include "win32/browser/browser_events_sink.h"
#include "win32/browser/variant_convert.h"

namespace win32 = platform::win32;

namespace browser_test {
namespace {

// Arguments of one event, first to last as the event declares them; handed to Invoke last first.
class EventArgs {
 public:
  // Clearing each pushed VARIANT releases its BSTR or the AddRef'd dispatch pointer. By-reference
  // entries own nothing.
  ~EventArgs() {
    for (auto& v : values_) ::VariantClear(&v);
  }
  // The AddRef balances the VariantClear in the destructor. A null pointer is allowed and stands
  // for a frame or an absent browser.
  EventArgs& Dispatch(::IDispatch* d) {
    ::VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_DISPATCH;
    v.pdispVal = d;
    if (d) d->AddRef();
    return Push(v);
  }
  // This is an out slot pointing at newBrowser_, the way the control passes the place for a new
  // window's browser.
  EventArgs& NewBrowserOut() {
    ::VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_BYREF | VT_DISPATCH;
    v.ppdispVal = &newBrowser_;
    return Push(v);
  }
  // By reference, as the control passes addresses.
  EventArgs& TextRef(const wchar_t* text) {
    // The BSTR lives in a heap VARIANT owned by refs_, so its address stays fixed while refs_
    // grows. The pushed VARIANT only points at it.
    refs_.push_back(std::make_unique<::VARIANT>());
    ::VariantInit(refs_.back().get());
    refs_.back()->vt = VT_BSTR;
    refs_.back()->bstrVal = ::SysAllocString(text);
    ::VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_BYREF | VT_VARIANT;
    v.pvarVal = refs_.back().get();
    return Push(v);
  }
  EventArgs& Text(const wchar_t* text) {
    ::VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = ::SysAllocString(text);
    return Push(v);
  }
  EventArgs& Int(long n) {
    ::VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = n;
    return Push(v);
  }
  // Like TextRef, but the pointed-to VARIANT holds a VT_I4, such as a flags or status argument.
  EventArgs& IntRef(long n) {
    refs_.push_back(std::make_unique<::VARIANT>());
    ::VariantInit(refs_.back().get());
    refs_.back()->vt = VT_I4;
    refs_.back()->lVal = n;
    ::VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_BYREF | VT_VARIANT;
    v.pvarVal = refs_.back().get();
    return Push(v);
  }
  // VT_EMPTY stands in for an optional argument, such as post data.
  EventArgs& Empty() {
    ::VARIANT v;
    ::VariantInit(&v);
    return Push(v);
  }
  // The sink refuses an event by writing VARIANT_TRUE through this pointer into cancel_.
  EventArgs& Cancel() {
    ::VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_BYREF | VT_BOOL;
    v.pboolVal = &cancel_;
    return Push(v);
  }
  EventArgs& Flag(bool b) {
    ::VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    return Push(v);
  }

  ::HRESULT FireAt(::IDispatch* sink, ::DISPID id) {
    // IDispatch::Invoke takes arguments last first, so values_ is copied in reverse. These are
    // shallow copies, and values_ keeps ownership.
    lastFirst_.assign(values_.rbegin(), values_.rend());
    ::DISPPARAMS params{lastFirst_.empty() ? nullptr : lastFirst_.data(), nullptr,
                        static_cast<::UINT>(lastFirst_.size()), 0};
    return sink->Invoke(id, ::IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
  }
  bool Cancelled() const { return cancel_ != VARIANT_FALSE; }

 private:
  EventArgs& Push(const ::VARIANT& v) {
    values_.push_back(v);
    return *this;
  }
  // Arguments in the order the event declares them.
  std::vector<::VARIANT> values_;
  // The reversed copy handed to Invoke. It is kept as a member so its data outlives the call.
  std::vector<::VARIANT> lastFirst_;
  // Heap storage for the values that by-reference arguments point at.
  std::vector<std::unique_ptr<::VARIANT>> refs_;
  ::VARIANT_BOOL cancel_ = VARIANT_FALSE;
  ::IDispatch* newBrowser_ = nullptr;
};

// Records what the sink handed on.
class TargetLog final : public win32::BrowserEventTarget {
 public:
  std::vector<std::wstring> seen;
  // Returned to the sink from BeforeNavigate. False means the navigation is refused.
  bool allowNavigation = true;
  bool BeforeNavigate(::IDispatch* browser, const std::wstring& url) override {
    seen.push_back(L"BeforeNavigate " + url + Who(browser));
    return allowNavigation;
  }
  void NewWindow(const std::wstring& url, const std::wstring& context) override {
    seen.push_back(L"NewWindow " + url + L" from " + context);
  }
  void NavigateComplete(::IDispatch* browser, const std::wstring& url) override {
    seen.push_back(L"NavigateComplete " + url + Who(browser));
  }
  void DocumentComplete(::IDispatch* browser, const std::wstring& url) override {
    seen.push_back(L"DocumentComplete " + url + Who(browser));
  }
  void NavigateError(::IDispatch* browser, const std::wstring& url, long status) override {
    seen.push_back(L"NavigateError " + url + L" " + std::to_wstring(status) + Who(browser));
  }
  void TitleChange(const std::wstring& title) override { seen.push_back(L"TitleChange " + title); }
  void WindowClosing() override { seen.push_back(L"WindowClosing"); }
  ::IDispatch* page = nullptr;

 private:
  // An event names the page only when its browser pointer equals page. Null and frames read as
  // "(other)".
  std::wstring Who(::IDispatch* browser) const { return browser == page ? L" (page)" : L" (other)"; }
};

// A stand-in for a browser object the control names in its events (a frame's, or its own).
class FakeBrowser final : public win32::NativeComObject<FakeBrowser, ::IDispatch> {
 public:
  // Only IID_IDispatch is answered; any other id gets null.
  void* Find(const ::IID& iid) { return iid == ::IID_IDispatch ? static_cast<::IDispatch*>(this) : nullptr; }
  BROWSER_COM_METHOD GetTypeInfoCount(::UINT* n) override {
    *n = 0;
    return S_OK;
  }
  BROWSER_COM_METHOD GetTypeInfo(::UINT, ::LCID, ::ITypeInfo**) override { return E_NOTIMPL; }
  BROWSER_COM_METHOD GetIDsOfNames(const ::IID&, ::LPOLESTR*, ::UINT, ::LCID, ::DISPID*) override { return E_NOTIMPL; }
  BROWSER_COM_METHOD Invoke(::DISPID, const ::IID&, ::LCID, ::WORD, ::DISPPARAMS*, ::VARIANT*, ::EXCEPINFO*, ::UINT*) override {
    return E_NOTIMPL;
  }
};

TEST(EventsSink, TakesEachEventApartAndRefusesWhatTheEngineMustNotDoItself) {
  TargetLog target;
  auto* page = new FakeBrowser;
  target.page = page;
  // The sink keeps a pointer to target and hands each decoded event to it until Detach.
  auto* sink = new win32::BrowserEventsSink(&target);
  struct Case {
    const char* name;
    ::DISPID id;
    std::function<void(EventArgs&)> build;
    bool allow;  // the target's answer to a navigation
    std::wstring seen;
    bool cancelled;
  };
  // Arguments follow the declaration order of DWebBrowserEvents2. BeforeNavigate2 takes browser,
  // URL, flags, target frame, post data, headers and cancel. NewWindow3 takes the out browser,
  // cancel, flags, context URL and URL. NavigateError takes browser, URL, frame, status and
  // cancel.
  const std::vector<Case> cases = {
      {"navigation allowed", DISPID_BEFORENAVIGATE2,
       [&](EventArgs& a) { a.Dispatch(page).TextRef(L"http://a/").IntRef(0).TextRef(L"").Empty().TextRef(L"").Cancel(); },
       true, L"BeforeNavigate http://a/ (page)", false},
      {"navigation refused", DISPID_BEFORENAVIGATE2,
       [&](EventArgs& a) { a.Dispatch(page).TextRef(L"http://b/").IntRef(0).TextRef(L"").Empty().TextRef(L"").Cancel(); },
       false, L"BeforeNavigate http://b/ (page)", true},
      {"new window", DISPID_NEWWINDOW3,
       [&](EventArgs& a) { a.NewBrowserOut().Cancel().Int(0).Text(L"http://ctx/").Text(L"http://new/"); }, true,
       L"NewWindow http://new/ from http://ctx/", true},
      {"the older new-window event goes on to the newer one", DISPID_NEWWINDOW2,
       [&](EventArgs& a) { a.NewBrowserOut().Cancel(); }, true, L"", false},
      {"navigate complete of a frame", DISPID_NAVIGATECOMPLETE2,
       [&](EventArgs& a) { a.Dispatch(nullptr).TextRef(L"http://f/"); }, true, L"NavigateComplete http://f/ (other)",
       false},
      {"document complete", DISPID_DOCUMENTCOMPLETE, [&](EventArgs& a) { a.Dispatch(page).TextRef(L"http://a/"); },
       true, L"DocumentComplete http://a/ (page)", false},
      {"navigate error", DISPID_NAVIGATEERROR,
       [&](EventArgs& a) { a.Dispatch(page).TextRef(L"http://e/").TextRef(L"").IntRef(404).Cancel(); }, true,
       L"NavigateError http://e/ 404 (page)", true},
      {"title", DISPID_TITLECHANGE, [&](EventArgs& a) { a.Text(L"登录"); }, true, L"TitleChange 登录", false},
      {"window closing", DISPID_WINDOWCLOSING, [&](EventArgs& a) { a.Flag(false).Cancel(); }, true, L"WindowClosing",
       true},
  };
  for (const Case& c : cases) {
    target.seen.clear();
    // A navigation case is refused exactly when allow is false. A new window, a navigation error
    // and a window close are refused whatever the target answers.
    target.allowNavigation = c.allow;
    EventArgs args;
    c.build(args);
    EXPECT_EQ(args.FireAt(sink, c.id), S_OK) << c.name;
    // An empty seen string means the event is not handed on at all, as for NewWindow2.
    EXPECT_EQ(target.seen, c.seen.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{c.seen}) << c.name;
    EXPECT_EQ(args.Cancelled(), c.cancelled) << c.name;
  }

  // Without a target the refusals stay and nothing is handed on.
  sink->Detach();
  target.seen.clear();
  EventArgs closing;
  closing.Flag(false).Cancel();
  closing.FireAt(sink, DISPID_WINDOWCLOSING);
  EXPECT_TRUE(closing.Cancelled());
  EventArgs navigation;
  navigation.Dispatch(page).TextRef(L"http://a/").IntRef(0).TextRef(L"").Empty().TextRef(L"").Cancel();
  navigation.FireAt(sink, DISPID_BEFORENAVIGATE2);
  // With no target to refuse it, a navigation goes ahead.
  EXPECT_FALSE(navigation.Cancelled());
  EXPECT_TRUE(target.seen.empty());
  // Too few arguments: nothing is read past them.
  EventArgs shortOne;
  // NavigateError declares five arguments but gets one. The sink must still answer S_OK.
  shortOne.Dispatch(page);
  EXPECT_EQ(shortOne.FireAt(sink, DISPID_NAVIGATEERROR), S_OK);
  sink->Release();
  page->Release();
}

using ViewEvents = WebBrowserFixture;

TEST_F(ViewEvents, ThePagesEventsReachTheWindowAndAFramesLoadsDoNot) {
  CreateBrowser(kWebDlgBrowser);
  auto* view = View();
  ASSERT_NE(view, nullptr);
  ::IDispatch* sink = view->EventsSink();
  ::IDispatch* page = view->Browser();
  auto* frame = new FakeBrowser;

  // Returns true when the navigation was let through, that is, not cancelled.
  auto navigate = [&](::IDispatch* who, const wchar_t* url) {
    EventArgs a;
    a.Dispatch(who).TextRef(url).IntRef(0).TextRef(L"").Empty().TextRef(L"").Cancel();
    a.FireAt(sink, DISPID_BEFORENAVIGATE2);
    return !a.Cancelled();
  };
  auto complete = [&](::DISPID id, ::IDispatch* who, const wchar_t* url) {
    EventArgs a;
    a.Dispatch(who).TextRef(url);
    a.FireAt(sink, id);
  };
  // Returns whether the sink cancelled the error, which keeps the engine from showing its own
  // error page.
  auto fail = [&](::IDispatch* who, const wchar_t* url, long status) {
    EventArgs a;
    a.Dispatch(who).TextRef(url).TextRef(L"").IntRef(status).Cancel();
    a.FireAt(sink, DISPID_NAVIGATEERROR);
    return a.Cancelled();
  };

  EXPECT_TRUE(navigate(page, L"http://a/"));
  complete(DISPID_NAVIGATECOMPLETE2, page, L"http://a/");
  EXPECT_TRUE(navigate(frame, L"http://a/frame"));
  complete(DISPID_NAVIGATECOMPLETE2, frame, L"http://a/frame");
  complete(DISPID_DOCUMENTCOMPLETE, frame, L"http://a/frame");
  complete(DISPID_DOCUMENTCOMPLETE, page, L"http://a/");
  // A frame's BeforeNavigate2 is reported, but its NavigateComplete2 and DocumentComplete are not.
  // Only the page's own completions reach the window.
  EXPECT_EQ(events.events,
            (std::vector<std::wstring>{L"BeforeNavigate2 http://a/", L"NavigateComplete2 http://a/",
                                       L"BeforeNavigate2 http://a/frame", L"DocumentComplete http://a/"}));

  events.events.clear();
  events.cancelNavigation = true;
  EXPECT_FALSE(navigate(page, L"http://refused/"));
  events.cancelNavigation = false;
  EXPECT_TRUE(fail(page, L"http://down/", 502)) << "no error page of the engine's";
  // A frame's failure is cancelled like the page's but is not reported.
  EXPECT_TRUE(fail(frame, L"http://down/frame", 404));
  Automation()->Stop();
  // This load fails after Stop. The expected log below does not report it.
  EXPECT_TRUE(fail(page, L"http://stopped/", -2146697960));
  EXPECT_EQ(events.events, (std::vector<std::wstring>{L"BeforeNavigate2 http://refused/",
                                                      L"NavigateError http://down/ 502"}))
      << "a frame's failure and a stopped load are no errors of the page";

  events.events.clear();
  EventArgs newWindow;
  newWindow.NewBrowserOut().Cancel().Int(0).Text(L"http://a/").Text(L"http://pay/");
  newWindow.FireAt(sink, DISPID_NEWWINDOW3);
  // NewWindow3 is reported with its URL and context, and it is always cancelled.
  EXPECT_TRUE(newWindow.Cancelled()) << "the engine opens no window of its own";
  EventArgs title;
  title.Text(L"充值");
  title.FireAt(sink, DISPID_TITLECHANGE);
  EventArgs closing;
  closing.Flag(false).Cancel();
  closing.FireAt(sink, DISPID_WINDOWCLOSING);
  // WindowClosing is reported to the window, and the control's own closing is refused.
  EXPECT_TRUE(closing.Cancelled());
  EXPECT_EQ(events.events, (std::vector<std::wstring>{L"NewWindow3 http://pay/ from http://a/", L"TitleChange 充值",
                                                      L"WindowClosing"}));
  frame->Release();
}

// A window may close from inside an event: the control is then shut down after the event, not
// from inside it, and nothing of the view is touched once it is gone.
class ClosingLog : public EventLog {
 public:
  CWebBrowser* window = nullptr;
  void WindowClosing(platform::VARIANT_BOOL child, platform::VARIANT_BOOL* cancel) override {
    EventLog::WindowClosing(child, cancel);
    // The window is destroyed while the sink is still inside Invoke.
    window->DestroyWindow();
  }
};

TEST_F(ViewEvents, AWindowClosedFromInsideAnEventEndsItsControlAfterIt) {
  ClosingLog closer;
  closer.window = &browser;
  // The fixture's setup is done by hand here, so that closer receives the events instead of the
  // fixture's log.
  site = CreateWebCtrlSite(kWebDlgBrowser, std::make_unique<CJSDispatch>(&commands));
  ASSERT_TRUE(browser.Create(L"", WS_CHILD | WS_VISIBLE, platform::RECT{0, 0, kWidth, kHeight},
                             &parent, kWebDlgBrowser.controlId, &closer));
  InstallWebCtrlSite(browser.GetControlUnknown(), site);
  // The sink is held in a Ref so it outlives the view that the event destroys.
  win32::Ref<::IDispatch> sink(View()->EventsSink());
  EventArgs closing;
  closing.Flag(false).Cancel();
  // Invoke still returns S_OK even though the window was destroyed inside it.
  EXPECT_EQ(closing.FireAt(sink.Get(), DISPID_WINDOWCLOSING), S_OK);
  // The window handle is gone as soon as the event returns. Shutting down the control itself is
  // left to the message loop.
  EXPECT_EQ(browser.m_hWnd, nullptr);
  EXPECT_EQ(closer.events, std::vector<std::wstring>{L"WindowClosing"});
  // Later events of the control go nowhere.
  EventArgs title;
  title.Text(L"late");
  // An event arriving after the window is gone is not recorded.
  title.FireAt(sink.Get(), DISPID_TITLECHANGE);
  EXPECT_EQ(closer.events.size(), 1u);
  sink.Reset();
  // Once the test's reference is dropped, the control is shut down on a later turn of the loop,
  // bringing the live object count to zero.
  PumpUntil([] { return win32::LiveBrowserComObjects().load() == 0; }, std::chrono::milliseconds(1000));
  EXPECT_EQ(win32::LiveBrowserComObjects().load(), 0) << "the control was shut down on the loop's next turn";
}

}  // namespace
}  // namespace browser_test
