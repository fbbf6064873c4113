// The WebBrowser control as a layer browser view.
#include "core/browser_backend.h"
#include "platform/window.h"
#include "win32/win32_sdk.h"
#include <commctrl.h>
#include <exdisp.h>
#include <mshtml.h>
#include <ocidl.h>
#include <oleauto.h>

#include <algorithm>
#include <utility>

#include "win32/browser/browser_view_win32.h"
#include "win32/browser/variant_convert.h"

// The backend's native window of a layer window (null when it has none).
void* Win32NativeWindow(platform::HWND hwnd);

namespace platform::win32 {

namespace {

// Calls into the control under way on this (the UI) thread. A view ended inside one (its host
// closed from an event) leaves the control's own teardown for the loop's next turn, so that the
// control is never closed from inside its own call.
int g_callDepth = 0;

// Counts nested calls into the control; the view's destructor reads the depth to choose between
// closing now and closing on the next turn.
struct CallScope {
  CallScope() { ++g_callDepth; }
  ~CallScope() { --g_callDepth; }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;
};

// What must be released when a view ends, in this order.
struct ControlParts {
  Ref<::IConnectionPoint> eventsPoint;
  ::DWORD cookie = 0;
  Ref<::IWebBrowser2> browser;
  Ref<::IOleObject> ole;
  Ref<::IUnknown> identity;

  // Unadvise comes first so that no event reaches the sink while the control closes; in-place
  // deactivation precedes Close, and clearing the client site drops the control's hold on our
  // site.
  void ShutDown() {
    if (eventsPoint && cookie) eventsPoint->Unadvise(cookie);
    eventsPoint.Reset();
    if (browser) browser->Stop();
    browser.Reset();
    if (ole) {
      if (auto inPlace = Query<::IOleInPlaceObject>(ole.Get(), ::IID_IOleInPlaceObject)) inPlace->InPlaceDeactivate();
      ole->Close(OLECLOSE_NOSAVE);
      ole->SetClientSite(nullptr);
    }
    ole.Reset();
    identity.Reset();
  }
};

std::vector<Win32BrowserView*>& Views() {
  // Holds only views whose Start got to its end; the destructor takes each one out again.
  static std::vector<Win32BrowserView*> views;
  return views;
}

// The same id is passed to SetWindowSubclass and to both removals, so they pair up.
constexpr ::UINT_PTR kSubclassId = 0x42524F57;  // one subclass of ours per host window

::VARIANT TextVariant(const std::wstring& text) {
  ::VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_BSTR;
  // The variant owns a newly allocated BSTR; each caller clears it after Navigate2.
  v.bstrVal = ::SysAllocStringLen(text.data(), static_cast<::UINT>(text.size()));
  return v;
}

}  // namespace

std::unique_ptr<Win32BrowserView> Win32BrowserView::Create(HWND host, BrowserViewEvents& events) {
  auto native = static_cast<::HWND>(Win32NativeWindow(host));
  if (!native || !::IsWindow(native)) return nullptr;
  std::unique_ptr<Win32BrowserView> view(new Win32BrowserView(host, native, events));
  // A view whose Start failed is destroyed here, and its destructor still releases whatever Start
  // obtained.
  if (!view->Start()) return nullptr;
  return view;
}

Win32BrowserView::Win32BrowserView(HWND host, ::HWND native, BrowserViewEvents& events)
    : host_(host), native_(native), events_(events) {
  site_ = Ref<HostSite>::Adopt(new HostSite(native, &events));
  sink_ = Ref<BrowserEventsSink>::Adopt(new BrowserEventsSink(this));
}

bool Win32BrowserView::Start() {
  CallScope scope;
  if (FAILED(::CoCreateInstance(::CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, ::IID_IOleObject, ole_.PutVoid())))
    return false;
  // The IUnknown identity is what IsTopLevel compares event browsers against.
  identity_ = Query<::IUnknown>(ole_.Get(), ::IID_IUnknown);
  browser_ = Query<::IWebBrowser2>(ole_.Get(), ::IID_IWebBrowser2);
  if (!browser_ || !identity_) return false;
  if (FAILED(ole_->SetClientSite(site_.Get()))) return false;
  ::OleSetContainedObject(ole_.Get(), TRUE);
  // Events before activation: the control may start loading its blank page at once.
  if (auto points = Query<::IConnectionPointContainer>(ole_.Get(), ::IID_IConnectionPointContainer)) {
    // The sink is advised before DoVerb so that events from the control's first load are not
    // missed.
    if (SUCCEEDED(points->FindConnectionPoint(::DIID_DWebBrowserEvents2, events_point_.Put())) &&
        FAILED(events_point_->Advise(static_cast<::IDispatch*>(sink_.Get()), &cookie_))) {
      // A zero cookie tells ShutDown to skip Unadvise; the view then runs without events.
      cookie_ = 0;
    }
  }
  ApplySilent();
  ::RECT area{};
  ::GetClientRect(native_, &area);
  // The control is placed over the host's whole client area.
  if (FAILED(ole_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.Get(), 0, native_, &area))) return false;
  // The subclass follows the host's size changes; the flag records whether the subclass has to be
  // removed later.
  subclassed_ = ::SetWindowSubclass(native_, HostProc, kSubclassId, reinterpret_cast<::DWORD_PTR>(this)) != FALSE;
  FitToHost();
  // controlWindow_ stays null if GetWindow fails, and BrowserViewHolding then never matches this
  // view.
  if (auto inPlace = Query<::IOleInPlaceObject>(ole_.Get(), ::IID_IOleInPlaceObject)) inPlace->GetWindow(&controlWindow_);
  Views().push_back(this);
  return true;
}

const std::vector<Win32BrowserView*>& Win32BrowserView::LiveViews() { return Views(); }

bool Win32BrowserView::OfferKey(::MSG* msg) {
  auto active = Query<::IOleInPlaceActiveObject>(ole_.Get(), ::IID_IOleInPlaceActiveObject);
  if (!active) return false;
  CallScope scope;
  // Only S_OK means the control consumed the key; any other result leaves the message to the loop.
  return active->TranslateAcceleratorW(msg) == S_OK;
}

Win32BrowserView::~Win32BrowserView() {
  auto& views = Views();
  // Leaving the list first keeps key routing from finding a half-destroyed view.
  views.erase(std::remove(views.begin(), views.end(), this), views.end());
  if (subclassed_ && ::IsWindow(native_)) ::RemoveWindowSubclass(native_, HostProc, kSubclassId);
  // After Detach, late events are still answered but reach neither the sink's target nor the site.
  sink_->Detach();
  site_->Detach();
  // The parts are moved into shared storage so that a deferred lambda can own them after this
  // object is gone.
  auto parts = std::make_shared<ControlParts>();
  parts->eventsPoint = std::move(events_point_);
  parts->cookie = cookie_;
  parts->browser = std::move(browser_);
  parts->ole = std::move(ole_);
  parts->identity = std::move(identity_);
  // Inside a call into the control, closing it now would happen within its own call, so ShutDown
  // waits for the loop's next turn.
  if (g_callDepth > 0) {
    RunOnUiThread([parts] { parts->ShutDown(); });
  } else {
    parts->ShutDown();
  }
}

void Win32BrowserView::Navigate(const std::wstring& url) {
  if (!browser_) return;
  // Cleared so that errors from this navigation are reported again.
  stopped_ = false;
  ApplySilent();
  ::VARIANT address = TextVariant(url);
  ::VARIANT none;
  ::VariantInit(&none);
  // A local reference keeps the control alive if the view ends during Navigate2, because the
  // destructor moves browser_ out.
  Ref<::IWebBrowser2> browser = browser_;
  CallScope scope;
  // The control may report the navigation from inside this call; the view may end there.
  browser->Navigate2(&address, &none, &none, &none, &none);
  ::VariantClear(&address);
}

void Win32BrowserView::Refresh() {
  if (!browser_) return;
  ::BSTR current = nullptr;
  std::wstring url;
  if (SUCCEEDED(browser_->get_LocationURL(&current))) url = SystemBstrText(current);
  ::SysFreeString(current);
  // With no current address (the query failed or the page is blank), nothing is reloaded.
  if (url.empty()) return;
  stopped_ = false;
  ApplySilent();
  ::VARIANT address = TextVariant(url);
  ::VARIANT flags;
  ::VariantInit(&flags);
  flags.vt = VT_I4;
  // The reload adds no history entry and bypasses the cache.
  flags.lVal = navNoHistory | navNoReadFromCache;
  ::VARIANT none;
  ::VariantInit(&none);
  Ref<::IWebBrowser2> browser = browser_;
  CallScope scope;
  browser->Navigate2(&address, &flags, &none, &none, &none);
  ::VariantClear(&address);
}

void Win32BrowserView::Stop() {
  if (!browser_) return;
  // Set before Stop, so that any error the control reports for the interrupted load is dropped by
  // NavigateError.
  stopped_ = true;
  Ref<::IWebBrowser2> browser = browser_;
  CallScope scope;
  browser->Stop();
}

void Win32BrowserView::SiteChanged() { ApplySilent(); }

void Win32BrowserView::ApplySilent() {
  // The silent flag is read from the events object each time, so a change on the host side takes
  // effect on the next navigation or SiteChanged.
  if (browser_) browser_->put_Silent(events_.Silent() ? VARIANT_TRUE : VARIANT_FALSE);
}

void Win32BrowserView::FitToHost() {
  if (!ole_) return;
  ::RECT area{};
  ::GetClientRect(native_, &area);
  if (auto inPlace = Query<::IOleInPlaceObject>(ole_.Get(), ::IID_IOleInPlaceObject)) {
    // Position and clip rectangle are both set to the host's client area.
    inPlace->SetObjectRects(&area, &area);
  }
}

::LRESULT CALLBACK Win32BrowserView::HostProc(::HWND hwnd, ::UINT msg, ::WPARAM wParam, ::LPARAM lParam, ::UINT_PTR,
                                           ::DWORD_PTR data) {
  // data is the view pointer registered in Start.
  auto* view = reinterpret_cast<Win32BrowserView*>(data);
  if (msg == WM_SIZE) {
    view->FitToHost();
  } else if (msg == WM_NCDESTROY) {
    ::RemoveWindowSubclass(hwnd, HostProc, kSubclassId);
    // The host window is going away, so the destructor must not try to remove the subclass a
    // second time.
    view->subclassed_ = false;
  }
  return ::DefSubclassProc(hwnd, msg, wParam, lParam);
}

bool Win32BrowserView::IsTopLevel(::IDispatch* browser) const {
  if (!browser || !identity_) return false;
  auto other = Query<::IUnknown>(browser, ::IID_IUnknown);
  // COM identity: frames have browsers of their own whose IUnknown differs from the control's.
  return other.Get() == identity_.Get();
}

// Every navigation is the host's to allow, the page's and its frames' alike.
bool Win32BrowserView::BeforeNavigate(::IDispatch* browser, const std::wstring& url) {
  if (IsTopLevel(browser)) {
    // A new top-level navigation clears the earlier failure and stop.
    failed_ = false;
    stopped_ = false;
    ApplySilent();
  }
  CallScope scope;
  return events_.OnBeforeNavigate(url);
}

void Win32BrowserView::NewWindow(const std::wstring& url, const std::wstring& context) {
  CallScope scope;
  events_.OnNewWindow(url, context);
}

// A frame's document is part of the page: only the page's own load is reported.
void Win32BrowserView::NavigateComplete(::IDispatch* browser, const std::wstring& url) {
  if (!IsTopLevel(browser)) return;
  CallScope scope;
  events_.OnNavigateComplete(url);
}

void Win32BrowserView::DocumentComplete(::IDispatch* browser, const std::wstring& url) {
  if (!IsTopLevel(browser)) return;
  // None after a failed load or when there is no document; Html for an IHTMLDocument2; Other for
  // any other document.
  DocumentKind kind = DocumentKind::None;
  if (!failed_ && browser_) {
    Ref<::IDispatch> document;
    if (SUCCEEDED(browser_->get_Document(document.Put())) && document) {
      kind = Query<::IHTMLDocument2>(document.Get(), ::IID_IHTMLDocument2) ? DocumentKind::Html : DocumentKind::Other;
    }
  }
  CallScope scope;
  events_.OnDocumentComplete(url, kind);
}

void Win32BrowserView::NavigateError(::IDispatch* browser, const std::wstring& url, long status) {
  // Frame errors and errors after Stop are ignored; failed_ makes the next DocumentComplete report
  // None.
  if (!IsTopLevel(browser) || stopped_) return;
  failed_ = true;
  CallScope scope;
  events_.OnNavigateError(url, static_cast<int>(status));
}

// The event carries no browser argument, so it is passed on without a top-level check.
void Win32BrowserView::TitleChange(const std::wstring& title) {
  CallScope scope;
  events_.OnTitleChange(title);
}

void Win32BrowserView::WindowClosing() {
  CallScope scope;
  events_.OnWindowClosing();
}

}  // namespace platform::win32
