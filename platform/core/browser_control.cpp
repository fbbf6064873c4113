// The browser control: automation interface, client site exchange, events, and the questions a
// document host asks its site. The engine behind it (BrowserView) comes from the backend.
#include <map>
#include <mutex>

#include "core/browser_backend.h"
#include "core/window_internal.h"
#include "platform/shell.h"
#include "platform/text_case.h"

namespace platform {

namespace {

// The site the control holds before its host installs its own: it answers the container
// questions and offers no document host interface.
class PlainControlSite final : public ComObject<PlainControlSite, ComLifetime::DeleteOnLastRelease, IOleClientSite> {
 public:
  // Offers only IOleClientSite, so the control's query for IDocHostUIHandler on this site finds
  // nothing and the host questions fall back to their defaults: menus allowed, flags 0, no
  // external object.
  void* FindInterface(REFIID riid) { return riid == IID_IOleClientSite ? static_cast<IOleClientSite*>(this) : nullptr; }
  HRESULT SaveObject() override { return S_OK; }
  HRESULT GetMoniker(DWORD, DWORD, IMoniker** out) override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetContainer(IOleContainer** out) override {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT ShowObject() override { return S_OK; }
  HRESULT OnShowWindow(BOOL) override { return S_OK; }
  HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }
};

// A loaded document as the control hands it out.
class BrowserDocument final : public ComObject<BrowserDocument, ComLifetime::DeleteOnLastRelease, IHTMLDocument2> {
 public:
  // Holds copies of the address and title taken when the document was handed out; later
  // navigations do not change them.
  BrowserDocument(std::wstring url, std::wstring title, bool html)
      : url_(std::move(url)), title_(std::move(title)), html_(html) {}
  void* FindInterface(REFIID riid) {
    // A non-HTML document answers only as IDispatch, through the same interface pointer.
    if (riid == IID_IDispatch || (html_ && riid == IID_IHTMLDocument2)) return static_cast<IHTMLDocument2*>(this);
    return nullptr;
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // Has no named members: every name is unknown and every call finds no member.
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT get_URL(BSTR* url) override {
    if (!url) return E_POINTER;
    *url = SysAllocString(url_);
    return S_OK;
  }
  HRESULT get_title(BSTR* title) override {
    if (!title) return E_POINTER;
    *title = SysAllocString(title_);
    return S_OK;
  }

 private:
  std::wstring url_;
  std::wstring title_;
  bool html_;
};

}  // namespace

// Reference counted and registered by window below. The engine's view reports through the
// BrowserViewEvents side, which turns each report into a DWebBrowserEvents2 call on the sink,
// while the host drives the view through the automation side. Once `ended_` is set, both sides
// fail or do nothing.
class BrowserControl final : public ComObject<BrowserControl, ComLifetime::DeleteOnLastRelease, IWebBrowser2,
                                              IOleObject, IOleInPlaceActiveObject>,
                             public BrowserViewEvents {
 public:
  // The sink is kept as a plain pointer with no reference taken, and is dropped at Teardown.
  BrowserControl(HWND hwnd, DWebBrowserEvents2* sink) : hwnd_(hwnd), sink_(sink) {
    site_ = ComPtr<IOleClientSite>(new PlainControlSite);
  }

  bool Start(BrowserBackend& backend) {
    // The view gets this control as its event target; a null view means the control cannot start.
    view_ = backend.CreateView(hwnd_, *this);
    return view_ != nullptr;
  }

  // Ends the control's life in its window (see DestroyBrowserControl).
  void Teardown() {
    // Teardown runs at most once; later calls return at once.
    if (ended_) return;
    // Holds the control alive until Teardown returns, even if dropping the view or the site
    // releases every other reference.
    ComPtr<BrowserControl> keep(this);
    // Set before the view is stopped so that any event the stop raises finds the control ended and
    // reaches no sink.
    ended_ = true;
    sink_ = nullptr;
    if (view_) {
      view_->Stop();
      view_.reset();
    }
    external_.Reset();
    site_.Reset();
  }

  BrowserView* View() const { return view_.get(); }

  // ---- IUnknown ----
  void* FindInterface(REFIID riid) {
    // IDispatch and IWebBrowser2 share one pointer, so script calls arrive at Invoke below.
    if (riid == IID_IDispatch || riid == IID_IWebBrowser2) return static_cast<IWebBrowser2*>(this);
    if (riid == IID_IOleObject) return static_cast<IOleObject*>(this);
    if (riid == IID_IOleInPlaceActiveObject) return static_cast<IOleInPlaceActiveObject*>(this);
    return nullptr;
  }

  // ---- IDispatch ----
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    // Only the first name is looked up; any further names stay DISPID_UNKNOWN.
    if (!names || !ids || count == 0 || !names[0]) return E_INVALIDARG;
    static const struct { const wchar_t* name; DISPID id; } kNames[] = {
        {L"Navigate", DISPID_WEBBROWSER_NAVIGATE}, {L"Refresh", DISPID_WEBBROWSER_REFRESH},
        {L"Stop", DISPID_WEBBROWSER_STOP},         {L"Silent", DISPID_WEBBROWSER_SILENT}};
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    for (const auto& n : kNames) {
      // Matched without regard to case, so "navigate" finds DISPID_WEBBROWSER_NAVIGATE.
      if (EqualsIgnoringCase(std::wstring_view(names[0]), std::wstring_view(n.name))) {
        ids[0] = n.id;
        return S_OK;
      }
    }
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                 UINT*) override {
    // A null parameter block counts as no arguments.
    UINT argc = params ? params->cArgs : 0;
    switch (id) {
      case DISPID_WEBBROWSER_NAVIGATE: {
        std::wstring url;
        // Arguments arrive last-first, so the address is the final element: Navigate(url, flags)
        // gives argc 2 with the url in rgvarg[1].
        if (argc < 1 || !VariantText(&params->rgvarg[argc - 1], &url)) return DISP_E_TYPEMISMATCH;
        return NavigateTo(url);
      }
      case DISPID_WEBBROWSER_REFRESH:
        return Refresh();
      case DISPID_WEBBROWSER_STOP:
        return Stop();
      case DISPID_WEBBROWSER_SILENT:
        if (flags & DISPATCH_PROPERTYPUT) {
          if (argc < 1) return DISP_E_BADPARAMCOUNT;
          // The new value of a property put is taken from rgvarg[0].
          const VARIANT& v = params->rgvarg[0];
          if (v.vt == VT_BOOL) return put_Silent(v.boolVal);
          // An integer counts as true when nonzero.
          if (v.vt == VT_I4) return put_Silent(v.lVal ? VARIANT_TRUE : VARIANT_FALSE);
          return DISP_E_TYPEMISMATCH;
        }
        if (result) {
          // Frees whatever the result held before it is overwritten.
          VariantClear(result);
          result->vt = VT_BOOL;
          result->boolVal = silent_ ? VARIANT_TRUE : VARIANT_FALSE;
        }
        return S_OK;
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

  // ---- IWebBrowser2 ----
  HRESULT Navigate(BSTR url, VARIANT*, VARIANT*, VARIANT*, VARIANT*) override { return NavigateTo(BstrText(url)); }
  // Accepts a string, a string by reference, or either of these behind a variant reference; any
  // other type is rejected.
  HRESULT Navigate2(VARIANT* url, VARIANT*, VARIANT*, VARIANT*, VARIANT*) override {
    std::wstring text;
    if (!VariantText(url, &text)) return E_INVALIDARG;
    return NavigateTo(text);
  }
  HRESULT Refresh() override {
    // Fails after Teardown or when no view was made.
    if (ended_ || !view_) return E_FAIL;
    view_->Refresh();
    return S_OK;
  }
  HRESULT Stop() override {
    if (ended_ || !view_) return E_FAIL;
    view_->Stop();
    return S_OK;
  }
  // An embedded control has no window of its own to close: Quit only stops loading.
  HRESULT Quit() override {
    // Always reports success, even when nothing could be stopped.
    if (!ended_ && view_) view_->Stop();
    return S_OK;
  }
  HRESULT put_Silent(VARIANT_BOOL silent) override {
    // Any value other than VARIANT_FALSE counts as true.
    silent_ = silent != VARIANT_FALSE;
    return S_OK;
  }
  HRESULT get_Silent(VARIANT_BOOL* silent) override {
    if (!silent) return E_POINTER;
    *silent = silent_ ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  HRESULT get_Document(IDispatch** document) override {
    if (!document) return E_POINTER;
    *document = nullptr;
    // No document has completed yet: S_FALSE with a null pointer.
    if (docKind_ == DocumentKind::None) return S_FALSE;
    // A new object is made on every call; the AddRef is the reference handed to the caller, who
    // releases it.
    auto* doc = new BrowserDocument(docUrl_, title_, docKind_ == DocumentKind::Html);
    doc->AddRef();
    *document = doc;
    return S_OK;
  }
  HRESULT get_LocationURL(BSTR* url) override {
    if (!url) return E_POINTER;
    *url = SysAllocString(docUrl_);
    return S_OK;
  }

  // ---- IOleObject ----
  HRESULT SetClientSite(IOleClientSite* site) override {
    // Replacing the site drops the cached external object, so it is asked again of the new site.
    // With a null site, GetClientSite fails and the host questions fall back to their defaults.
    site_ = ComPtr<IOleClientSite>(site);
    external_.Reset();
    externalAsked_ = false;
    // Lets the view take the new site's flags.
    if (view_ && !ended_) view_->SiteChanged();
    return S_OK;
  }
  HRESULT GetClientSite(IOleClientSite** out) override {
    if (!out) return E_POINTER;
    *out = site_.Get();
    if (!*out) return E_FAIL;
    (*out)->AddRef();
    return S_OK;
  }
  HRESULT Close(DWORD) override {
    // Ends the control as DestroyBrowserControl does, but leaves its registry entry; later calls
    // then fail or do nothing.
    Teardown();
    return S_OK;
  }

  // ---- IOleInPlaceActiveObject ----
  // The engine takes its keys straight from the desktop: a key offered here is left to go on to
  // the engine's view even when the window's pre-translation keeps it from the window itself.
  HRESULT TranslateAccelerator(MSG* msg) override {
    if (!msg) return E_POINTER;
    // Only keyboard key messages are taken; anything else, and any key after Teardown, answers
    // S_FALSE.
    const bool key = msg->message == WM_KEYDOWN || msg->message == WM_KEYUP ||
                     msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSKEYUP;
    if (!key || ended_) return S_FALSE;
    HandCurrentInputToBrowser();
    // S_OK reports the key as taken.
    return S_OK;
  }

  // ---- BrowserViewEvents ----
  bool OnBeforeNavigate(const std::wstring& url) override {
    // With no sink, or after Teardown, every navigation is allowed.
    if (ended_ || !sink_) return true;
    // The sink may release the control during the call; this reference keeps it alive until the
    // call returns.
    ComPtr<BrowserControl> keep(this);
    VARIANT vUrl = BstrVariant(url), vFlags, vTarget = BstrVariant(L""), vPost, vHeaders = BstrVariant(L"");
    vFlags.vt = VT_I4;
    vFlags.lVal = 0;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    sink_->BeforeNavigate2(static_cast<IWebBrowser2*>(this), &vUrl, &vFlags, &vTarget, &vPost, &vHeaders, &cancel);
    for (VARIANT* v : {&vUrl, &vFlags, &vTarget, &vPost, &vHeaders}) VariantClear(v);
    // The sink cancels by setting `cancel` to any value other than VARIANT_FALSE.
    return cancel == VARIANT_FALSE;
  }

  bool OnNewWindow(const std::wstring& url, const std::wstring& context) override {
    // After Teardown, no new window is allowed.
    if (ended_) return false;
    ComPtr<BrowserControl> keep(this);
    VARIANT_BOOL cancel = VARIANT_FALSE;
    if (sink_) {
      IDispatch* newBrowser = nullptr;
      BSTR bUrl = SysAllocString(url), bContext = SysAllocString(context);
      // The context is passed as the referring address, with no flags.
      sink_->NewWindow3(&newBrowser, &cancel, 0, bContext, bUrl);
      SysFreeString(bUrl);
      SysFreeString(bContext);
      if (newBrowser) newBrowser->Release();  // no browser can be handed a new window here
    }
    // A cancelled request returns false and opens nothing.
    if (cancel != VARIANT_FALSE) return false;
    // Web addresses leave for the default browser; anything else goes nowhere.
    OpenWebAddress(hwnd_, url);
    return true;
  }

  void OnNavigateComplete(const std::wstring& url) override {
    // A new document: its external object is asked for afresh when script first reaches it.
    external_.Reset();
    externalAsked_ = false;
    // The address is recorded even without a sink, so get_LocationURL follows the page.
    docUrl_ = url;
    if (ended_ || !sink_) return;
    ComPtr<BrowserControl> keep(this);
    VARIANT vUrl = BstrVariant(url);
    sink_->NavigateComplete2(static_cast<IWebBrowser2*>(this), &vUrl);
    VariantClear(&vUrl);
  }

  void OnDocumentComplete(const std::wstring& url, DocumentKind kind) override {
    // Recorded before the sink check, because get_Document reads the kind and address.
    docKind_ = kind;
    docUrl_ = url;
    if (ended_ || !sink_) return;
    ComPtr<BrowserControl> keep(this);
    VARIANT vUrl = BstrVariant(url);
    sink_->DocumentComplete(static_cast<IWebBrowser2*>(this), &vUrl);
    VariantClear(&vUrl);
  }

  void OnNavigateError(const std::wstring& url, int status) override {
    if (ended_ || !sink_) return;
    ComPtr<BrowserControl> keep(this);
    VARIANT vUrl = BstrVariant(url), vFrame = BstrVariant(L""), vStatus;
    vStatus.vt = VT_I4;
    vStatus.lVal = status;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    sink_->NavigateError(static_cast<IWebBrowser2*>(this), &vUrl, &vFrame, &vStatus, &cancel);
    for (VARIANT* v : {&vUrl, &vFrame, &vStatus}) VariantClear(v);
  }

  void OnTitleChange(const std::wstring& title) override {
    // The title is kept even without a sink, so documents handed out later carry it.
    title_ = title;
    if (ended_ || !sink_) return;
    ComPtr<BrowserControl> keep(this);
    BSTR b = SysAllocString(title);
    sink_->TitleChange(b);
    SysFreeString(b);
  }

  bool OnWindowClosing() override {
    if (ended_ || !sink_) return false;
    ComPtr<BrowserControl> keep(this);
    VARIANT_BOOL cancel = VARIANT_FALSE;
    // The first argument says the closing window is not a child window.
    sink_->WindowClosing(VARIANT_FALSE, &cancel);
    return cancel == VARIANT_FALSE;
  }

  bool ContextMenuAllowed() override {
    ComPtr<IDocHostUIHandler> handler = UiHandler();
    if (!handler) return true;
    POINT pt{};
    // A handler that returns S_OK has claimed the menu; any other answer, failures included, lets
    // the engine show its own. The point passed is (0,0).
    return handler->ShowContextMenu(CONTEXT_MENU_DEFAULT, &pt, nullptr, nullptr) != S_OK;
  }

  DWORD HostFlags() override {
    ComPtr<IDocHostUIHandler> handler = UiHandler();
    if (!handler) return 0;
    DOCHOSTUIINFO info;
    // The size is set before the handler fills the structure; a failing handler gives 0.
    info.cbSize = sizeof(info);
    return SUCCEEDED(handler->GetHostInfo(&info)) ? info.dwFlags : 0;
  }

  // The first call asks the site; later calls use the cached answer until the document or site
  // changes.
  bool HasExternal() override { return External() != nullptr; }

  bool Silent() override { return silent_; }

  HRESULT CallExternal(const std::wstring& name, std::vector<VARIANT>& args, VARIANT* result) override {
    // After Teardown no script reaches the host.
    if (ended_) return E_UNEXPECTED;
    ComPtr<BrowserControl> keep(this);
    ComPtr<IDispatch> external(External());
    if (!external) return E_NOINTERFACE;
    // A copy is made because GetIDsOfNames takes names as writable pointers.
    std::wstring nameCopy = name;
    LPOLESTR names[1] = {nameCopy.data()};
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = external->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    // Dispatch wants arguments last-first: f(1, 2) comes in as {1, 2} and goes out as {2, 1}. The
    // structs are copied as they are, so `args` keeps ownership of what they point to.
    std::vector<VARIANT> lastFirst(args.rbegin(), args.rend());
    DISPPARAMS params;
    // No arguments gives a null argument array.
    params.rgvarg = lastFirst.empty() ? nullptr : lastFirst.data();
    params.cArgs = static_cast<UINT>(lastFirst.size());
    EXCEPINFO excep;
    UINT argErr = 0;
    hr = external->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result, &excep, &argErr);
    SysFreeString(excep.bstrSource);
    SysFreeString(excep.bstrDescription);
    return hr;
  }

 private:
  ~BrowserControl() override = default;

  HRESULT NavigateTo(const std::wstring& url) {
    if (ended_ || !view_) return E_FAIL;
    view_->Navigate(url);
    return S_OK;
  }

  ComPtr<IDocHostUIHandler> UiHandler() {
    ComPtr<IDocHostUIHandler> handler;
    if (!ended_ && site_) {
      // Gives null when the site offers no IDocHostUIHandler, when no site is set, or after
      // Teardown.
      handler = QueryAs<IDocHostUIHandler>(site_.Get(), IID_IDocHostUIHandler);
    }
    return handler;
  }

  // The document's external object: asked of the site once per document, held until the next.
  IDispatch* External() {
    if (ended_) return nullptr;
    // The site is asked once per document even when it gives nothing; OnNavigateComplete and
    // SetClientSite clear the flag so it can be asked again.
    if (!externalAsked_) {
      externalAsked_ = true;
      if (ComPtr<IDocHostUIHandler> handler = UiHandler()) {
        IDispatch* d = nullptr;
        // Adopt takes over the reference GetExternal returned, without adding another.
        if (SUCCEEDED(handler->GetExternal(&d)) && d) external_ = ComPtr<IDispatch>::Adopt(d);
      }
    }
    return external_.Get();
  }

  HWND hwnd_;
  DWebBrowserEvents2* sink_;
  std::unique_ptr<BrowserView> view_;
  ComPtr<IOleClientSite> site_;
  ComPtr<IDispatch> external_;
  bool externalAsked_ = false;
  bool silent_ = false;
  bool ended_ = false;
  // Stays None until the first DocumentComplete, so get_Document answers S_FALSE until then.
  DocumentKind docKind_ = DocumentKind::None;
  std::wstring docUrl_;
  std::wstring title_;
};

// ---- Registry of controls by window, and the backend ----

namespace {

// A single registry for the process; the map holds a reference to each registered control.
struct Registry {
  std::unique_ptr<BrowserBackend> backend;
  std::map<HWND, ComPtr<BrowserControl>> controls;
  ExternalScriptProfile profile;
};

Registry& TheRegistry() {
  // A function-local static, built on first use.
  static Registry r;
  return r;
}

// Controls whose window went away without DestroyBrowserControl.
void PurgeDeadWindows() {
  auto& controls = TheRegistry().controls;
  for (auto it = controls.begin(); it != controls.end();) {
    // The entry is erased before Teardown so the map no longer hands out the control, while `c`
    // keeps it alive through Teardown.
    if (!IsWindow(it->first)) {
      ComPtr<BrowserControl> c = it->second;
      it = controls.erase(it);
      c->Teardown();
    } else {
      ++it;
    }
  }
}

}  // namespace

void SetBrowserBackend(std::unique_ptr<BrowserBackend> backend) {
  TheRegistry().backend = std::move(backend);
}

BrowserBackend* GetBrowserBackend() { return TheRegistry().backend.get(); }

bool CreateBrowserControl(CWnd* wnd, const std::wstring& name, DWORD style, const RECT& rect,
                          CWnd* parent, UINT id, DWebBrowserEvents2* sink) {
  BrowserBackend* backend = GetBrowserBackend();
  if (!wnd || !backend) return false;
  // Stale entries are cleared every time a control is made.
  PurgeDeadWindows();
  // The window must exist before the control, because the control and its view live in that
  // window.
  if (!wnd->CreateEx(0, name, style, rect, parent, id)) return false;
  ComPtr<BrowserControl> control(new BrowserControl(wnd->m_hWnd, sink));
  // On failure the window is destroyed too, and the control is released when `control` goes out of
  // scope.
  if (!control->Start(*backend)) {
    control->Teardown();
    wnd->DestroyWindow();
    return false;
  }
  // The registry's reference is what keeps the control alive after this function returns.
  TheRegistry().controls[wnd->m_hWnd] = control;
  return true;
}

BrowserControl* FindBrowserControl(HWND hwnd) {
  auto& controls = TheRegistry().controls;
  auto it = controls.find(hwnd);
  // Hands out the pointer without taking a reference; it stays valid while the entry is in the
  // map.
  return it == controls.end() ? nullptr : it->second.Get();
}

std::vector<HWND> BrowserControlWindows() {
  std::vector<HWND> out;
  // Listed in the map's order of handles.
  for (const auto& [hwnd, control] : TheRegistry().controls) out.push_back(hwnd);
  return out;
}

IUnknown* GetControlUnknown(const CWnd* wnd) {
  BrowserControl* c = wnd ? FindBrowserControl(wnd->m_hWnd) : nullptr;
  // The IWebBrowser2 pointer serves as the control's IUnknown; no reference is added.
  return c ? static_cast<IWebBrowser2*>(c) : nullptr;
}

BrowserView* ControlView(BrowserControl* control) { return control ? control->View() : nullptr; }

void DestroyBrowserControl(HWND hwnd) {
  auto& controls = TheRegistry().controls;
  auto it = controls.find(hwnd);
  if (it == controls.end()) return;
  ComPtr<BrowserControl> c = it->second;
  controls.erase(it);
  c->Teardown();
}

void ClearBrowserCache(std::function<void(bool ok)> done) {
  if (BrowserBackend* backend = GetBrowserBackend()) {
    // The backend calls `done` when it is finished; without a backend, `done` is called at once
    // with false.
    backend->ClearCache(std::move(done));
  } else if (done) {
    done(false);
  }
}

std::wstring BrowserCacheFolder() {
  BrowserBackend* backend = GetBrowserBackend();
  return backend ? backend->CacheFolder() : std::wstring();
}

// Only stored here, as a copy; readers get their own copy back.
void SetExternalScriptProfile(const ExternalScriptProfile& profile) { TheRegistry().profile = profile; }
ExternalScriptProfile GetExternalScriptProfile() { return TheRegistry().profile; }

}  // namespace platform
