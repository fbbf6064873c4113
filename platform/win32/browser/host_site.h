#pragma once
// The WebBrowser control's client site inside the host window: the OLE container side (client
// site, in-place site) and the document host's questions (IDocHostUIHandler, IDocHostShowUI),
// answered from the layer's control (BrowserViewEvents): context menu, host flags, the external
// object, and whether the page's own message boxes are shown. Include after "win32/win32_sdk.h".
#include <oleidl.h>
#include <docobj.h>
#include <mshtmhst.h>

#include "core/browser_backend.h"
#include "win32/browser/com_object.h"
#include "win32/browser/external_dispatch.h"
#include "win32/browser/in_place_frame.h"

namespace platform::win32 {

// The id of IDocHostShowUI (the toolchain's uuid library has none).
inline constexpr ::IID kIidDocHostShowUI{0xC4D244B0, 0xD43E, 0x11CF, {0x89, 0x3B, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x1A}};

class HostSite final
    : public NativeComObject<HostSite, ::IOleClientSite, ::IOleInPlaceSiteEx, ::IDocHostUIHandler, ::IDocHostShowUI> {
 public:
  HostSite(::HWND window, BrowserViewEvents* events);
  // The view is gone: questions get the answers of a site without a host, the external object
  // fails its calls, and the in-place area is empty.
  void Detach();

  // Whether the control is in-place active in the window now (for tests and the view).
  bool InPlaceActive() const { return inPlaceActive_; }

  void* Find(const ::IID& iid);

  // IOleClientSite
  BROWSER_COM_METHOD SaveObject() override { return S_OK; }
  BROWSER_COM_METHOD GetMoniker(::DWORD, ::DWORD, ::IMoniker** out) override;
  BROWSER_COM_METHOD GetContainer(::IOleContainer** out) override;
  BROWSER_COM_METHOD ShowObject() override { return S_OK; }
  BROWSER_COM_METHOD OnShowWindow(::BOOL) override { return S_OK; }
  BROWSER_COM_METHOD RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow
  BROWSER_COM_METHOD GetWindow(::HWND* out) override;
  BROWSER_COM_METHOD ContextSensitiveHelp(::BOOL) override { return E_NOTIMPL; }
  // IOleInPlaceSite
  BROWSER_COM_METHOD CanInPlaceActivate() override { return events_ ? S_OK : S_FALSE; }
  BROWSER_COM_METHOD OnInPlaceActivate() override;
  BROWSER_COM_METHOD OnUIActivate() override { return S_OK; }
  BROWSER_COM_METHOD GetWindowContext(::IOleInPlaceFrame** frame, ::IOleInPlaceUIWindow** doc, ::LPRECT pos, ::LPRECT clip,
                              ::LPOLEINPLACEFRAMEINFO info) override;
  BROWSER_COM_METHOD Scroll(::SIZE) override { return E_NOTIMPL; }
  BROWSER_COM_METHOD OnUIDeactivate(::BOOL) override { return S_OK; }
  BROWSER_COM_METHOD OnInPlaceDeactivate() override;
  BROWSER_COM_METHOD DiscardUndoState() override { return E_NOTIMPL; }
  BROWSER_COM_METHOD DeactivateAndUndo() override { return E_NOTIMPL; }
  BROWSER_COM_METHOD OnPosRectChange(::LPCRECT) override { return S_OK; }
  // IOleInPlaceSiteEx
  BROWSER_COM_METHOD OnInPlaceActivateEx(::BOOL* noRedraw, ::DWORD) override;
  BROWSER_COM_METHOD OnInPlaceDeactivateEx(::BOOL) override { return OnInPlaceDeactivate(); }
  BROWSER_COM_METHOD RequestUIActivate() override { return S_OK; }

  // IDocHostUIHandler
  // S_OK: the host claimed the menu (none shows); S_FALSE: the engine shows its own.
  BROWSER_COM_METHOD ShowContextMenu(::DWORD id, ::POINT* pt, ::IUnknown* target, ::IDispatch* object) override;
  BROWSER_COM_METHOD GetHostInfo(::DOCHOSTUIINFO* info) override;
  BROWSER_COM_METHOD ShowUI(::DWORD, ::IOleInPlaceActiveObject*, ::IOleCommandTarget*, ::IOleInPlaceFrame*,
                    ::IOleInPlaceUIWindow*) override {
    return S_OK;
  }
  BROWSER_COM_METHOD HideUI() override { return S_OK; }
  BROWSER_COM_METHOD UpdateUI() override { return S_OK; }
  BROWSER_COM_METHOD EnableModeless(::BOOL) override { return S_OK; }
  BROWSER_COM_METHOD OnDocWindowActivate(::BOOL) override { return S_OK; }
  BROWSER_COM_METHOD OnFrameWindowActivate(::BOOL) override { return S_OK; }
  BROWSER_COM_METHOD ResizeBorder(::LPCRECT, ::IOleInPlaceUIWindow*, ::BOOL) override { return S_OK; }
  // S_OK (kept from the control) for the browser's own shortcuts (browser_shortcuts.h); S_FALSE,
  // the control's own handling, for every other key.
  BROWSER_COM_METHOD TranslateAccelerator(::LPMSG msg, const ::GUID*, ::DWORD) override;
  BROWSER_COM_METHOD GetOptionKeyPath(::LPOLESTR* key, ::DWORD) override;
  BROWSER_COM_METHOD GetDropTarget(::IDropTarget*, ::IDropTarget** out) override;
  // The external object while the control offers one; S_FALSE and null otherwise.
  BROWSER_COM_METHOD GetExternal(::IDispatch** out) override;
  BROWSER_COM_METHOD TranslateUrl(::DWORD, ::LPWSTR, ::LPWSTR* out) override;
  BROWSER_COM_METHOD FilterDataObject(::IDataObject*, ::IDataObject** out) override;

  // IDocHostShowUI: a silent browser shows none of the page's message boxes; each answers as
  // dismissed (OK for a plain notice, Cancel for a question).
  BROWSER_COM_METHOD ShowMessage(::HWND, ::LPOLESTR text, ::LPOLESTR caption, ::DWORD type, ::LPOLESTR helpFile,
                         ::DWORD helpContext, ::LRESULT* result) override;
  BROWSER_COM_METHOD ShowHelp(::HWND, ::LPOLESTR, ::UINT, ::DWORD, ::POINT, ::IDispatch*) override { return S_FALSE; }

 private:
  ~HostSite() override;

  ::HWND window_;
  BrowserViewEvents* events_;
  ExternalDispatch* external_;  // one reference held
  InPlaceFrame* frame_;         // one reference held
  bool inPlaceActive_ = false;
};

}  // namespace platform::win32
