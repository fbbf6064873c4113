#pragma once
// The embedded web browser control: an IWebBrowser2-shaped automation interface, its events, and
// the calls that create it inside a window.
//
// The control lives in a child window. It holds a client site (at first a plain site of the
// platform's own that offers nothing more); a host that wants a say in menus, scroll bars and the
// page's external object replaces it through IOleObject::SetClientSite with a site that also
// answers IDocHostUIHandler. The control then asks that site, for every document, exactly what a
// document host asks: ShowContextMenu on a right click (S_OK: the host claimed it, no menu),
// GetHostInfo for the flags (DOCHOSTUIFLAG_SCROLL_NO: no scroll bars), and GetExternal for the
// object that page script reaches as window.external, whose methods it resolves with
// GetIDsOfNames and calls with Invoke (string arguments as VT_BSTR, last one first).
//
// Everything happens on the UI thread. Navigation is asynchronous: Navigate2 returns at once and
// the load is reported through the events.
#include <functional>
#include <string>
#include <vector>

#include "platform/com.h"
#include "platform/window.h"

namespace platform {

inline constexpr CLSID CLSID_WebBrowser{0x8856F961, 0x340A, 0x11D0,
                                        {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
inline constexpr IID IID_IWebBrowser2{0xD30C1661, 0xCDAF, 0x11D0,
                                      {0x8A, 0x3E, 0x00, 0xC0, 0x4F, 0xC9, 0xE2, 0x6E}};
inline constexpr IID IID_IHTMLDocument2{0x332C4425, 0x26CB, 0x11D0,
                                        {0xB4, 0x83, 0x00, 0xC0, 0x4F, 0xD9, 0x01, 0x19}};

// Dispatch ids of the control's automation interface, for callers that go through IDispatch.
constexpr DISPID DISPID_WEBBROWSER_NAVIGATE = 104;  // method: BSTR url, then four VARIANT*
constexpr DISPID DISPID_WEBBROWSER_REFRESH = 300;
constexpr DISPID DISPID_WEBBROWSER_STOP = 106;
constexpr DISPID DISPID_WEBBROWSER_SILENT = 551;    // property: BOOL

// Dispatch ids of the control's events.
constexpr DISPID DISPID_TITLECHANGE = 113;
constexpr DISPID DISPID_BEFORENAVIGATE2 = 250;
constexpr DISPID DISPID_NAVIGATECOMPLETE2 = 252;
constexpr DISPID DISPID_DOCUMENTCOMPLETE = 259;
constexpr DISPID DISPID_WINDOWCLOSING = 263;
constexpr DISPID DISPID_NAVIGATEERROR = 271;
constexpr DISPID DISPID_NEWWINDOW3 = 273;

// The loaded document; only HTML documents answer IID_IHTMLDocument2.
struct IHTMLDocument2 : IDispatch {
  virtual HRESULT get_URL(BSTR* url) = 0;
  virtual HRESULT get_title(BSTR* title) = 0;
};

struct IWebBrowser2 : IDispatch {
  // url as a BSTR; flags, target frame, post data and headers may be null or VT_EMPTY. Only the
  // main frame is navigated here (a target frame name is not looked at); post data is not sent.
  virtual HRESULT Navigate(BSTR url, VARIANT* flags, VARIANT* targetFrame, VARIANT* postData,
                           VARIANT* headers) = 0;
  // url as a VT_BSTR variant (or VT_BYREF | VT_VARIANT pointing at one).
  virtual HRESULT Navigate2(VARIANT* url, VARIANT* flags, VARIANT* targetFrame, VARIANT* postData,
                            VARIANT* headers) = 0;
  virtual HRESULT Refresh() = 0;
  virtual HRESULT Stop() = 0;
  // Ends the control: loading stops and no further events are fired.
  virtual HRESULT Quit() = 0;
  // Silent: script errors and the page's own dialogs (alert, confirm, prompt, the leave-page
  // question) are never shown. The page goes on as if each was dismissed: confirm gives false,
  // prompt null, and a page with a leave-page handler is left.
  virtual HRESULT put_Silent(VARIANT_BOOL silent) = 0;
  virtual HRESULT get_Silent(VARIANT_BOOL* silent) = 0;
  // The current document (S_FALSE and null when none has loaded yet). Ask it for
  // IID_IHTMLDocument2 to learn whether it is an HTML document.
  virtual HRESULT get_Document(IDispatch** document) = 0;
  virtual HRESULT get_LocationURL(BSTR* url) = 0;
};

// The events a hosting window receives. Parameters are shaped as the control fires them; a
// handler sets *cancel to VARIANT_TRUE to stop a navigation, a new window or a closing.
class DWebBrowserEvents2 {
 public:
  virtual ~DWebBrowserEvents2() = default;
  virtual void TitleChange(BSTR text) {}
  // url: VT_BSTR variant; flags, target frame, post data, headers: the request's (VT_EMPTY here).
  virtual void BeforeNavigate2(IDispatch* disp, VARIANT* url, VARIANT* flags, VARIANT* targetFrame,
                               VARIANT* postData, VARIANT* headers, VARIANT_BOOL* cancel) {}
  virtual void NavigateComplete2(IDispatch* disp, VARIANT* url) {}
  // disp is the browser whose document completed (the control itself for the top-level page).
  virtual void DocumentComplete(IDispatch* disp, VARIANT* url) {}
  virtual void WindowClosing(VARIANT_BOOL isChildWindow, VARIANT_BOOL* cancel) {}
  // The page could not be loaded (no connection, no such host, a refused or broken answer). url:
  // VT_BSTR; frame: VT_BSTR, empty for the top-level page; status: VT_I4, an HTTP status or an
  // engine error number. Fired before the load's DocumentComplete; the host may navigate elsewhere
  // from here. Loads stopped by the host or by a newer navigation are not errors.
  virtual void NavigateError(IDispatch* disp, VARIANT* url, VARIANT* frame, VARIANT* status, VARIANT_BOOL* cancel) {}
  // A page asks for a new window (a link with a target, window.open). Unless cancelled, the
  // address goes to the user's default browser.
  virtual void NewWindow3(IDispatch** ppDisp, VARIANT_BOOL* cancel, DWORD flags, BSTR urlContext,
                          BSTR url) {}
};

// Creates `wnd` as a child window of `parent` (name, style, rectangle in the parent's client
// coordinates, control id) and the browser control inside it, filling it. False when the window
// could not be created or no browser is available; `wnd` then has no window. Events go to `sink`
// (may be null) until the control is destroyed.
bool CreateBrowserControl(CWnd* wnd, const std::wstring& name, DWORD style, const RECT& rect,
                          CWnd* parent, UINT id, DWebBrowserEvents2* sink);
// The control in window `wnd`, as its IUnknown, without a reference taken (as the framework's
// GetControlUnknown); null when the window holds none.
IUnknown* GetControlUnknown(const CWnd* wnd);
// Tears down the control of window `hwnd`: loading stops, no event fires any more, the control
// releases its client site and the window's hold on it. Interfaces still held elsewhere stay
// callable and do nothing. A window that held a control calls this from its destroy handling.
void DestroyBrowserControl(HWND hwnd);

// Empties the browsers' memory and disk caches (cookies stay). `done` runs on the UI thread with
// the outcome, possibly before this returns.
void ClearBrowserCache(std::function<void(bool ok)> done);
// The folder in which the browsers keep their cache files, the place of the platform's temporary
// Internet files. It is not created here and may not exist; empty when there is no browser engine.
// UI thread.
std::wstring BrowserCacheFolder();

// What the page side of a browser engine must know ahead of time, for engines that run page script
// outside this process: the names of the external object's methods (resolved in any letter case)
// and the calls that are answered in the page without reaching the external object. A call of
// `method` whose command word contains `keyword` returns `answer` at once; the command word is the
// first of exactly two arguments, otherwise the last argument. The answers must be what the
// external object itself would return.
struct ExternalSyncAnswer {
  std::wstring method;
  std::wstring keyword;
  std::wstring answer;
};
struct ExternalScriptProfile {
  std::vector<std::wstring> methods;
  std::vector<ExternalSyncAnswer> answers;
};
void SetExternalScriptProfile(const ExternalScriptProfile& profile);
ExternalScriptProfile GetExternalScriptProfile();

}  // namespace platform
