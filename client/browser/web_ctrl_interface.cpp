/*
 * Implements the site object that takes the place of a WebBrowser control's client site.
 * InstallWebCtrlSite reads the control's current site and hands it to SetDefaultClientSite, which
 * keeps that site and its IDocHostUIHandler; only then does it set this object as the new site.
 * After that, each IOleClientSite and IDocHostUIHandler call is either answered here or forwarded
 * to the kept objects, and a fixed HRESULT is returned when they are absent. CreateWebCtrlSite
 * builds a site from a window's WebCtrlConfig.
 */
#include "web_ctrl_interface.h"

#include "platform/browser.h"
#include "web_ctrl_config.h"

using namespace platform;

namespace {

// Clears an out value when it may be written.
template <class T>
void ClearOut(T** out) {
  // A null or unwritable pointer is left untouched, so the fixed failure answers below can still
  // be returned without writing anything.
  if (!IsBadWritePtr(out, 4)) *out = nullptr;
}

}  // namespace

CWebCtrlInterFace::CWebCtrlInterFace() = default;

// Destruction: the default site and UI handler are released (by their holders); the external
// object is deleted with its holder.
CWebCtrlInterFace::~CWebCtrlInterFace() = default;

void CWebCtrlInterFace::SetDefaultClientSite(IOleClientSite* site) {
  ComPtr<IOleClientSite> keep(site);  // the old values are released only after the new are held
  // A site without a UI handler leaves the handler holder empty while the site still serves the
  // IOleClientSite calls, so the UI calls fall back to their fixed answers.
  ComPtr<IDocHostUIHandler> handler = QueryAs<IDocHostUIHandler>(site, IID_IDocHostUIHandler);
  m_pDefaultSite = keep;
  m_pDefaultUIHandler = handler;
}

void* CWebCtrlInterFace::FindInterface(REFIID riid) {
  if (riid == IID_IOleClientSite) return static_cast<IOleClientSite*>(this);
  if (riid == IID_IDocHostUIHandler) return static_cast<IDocHostUIHandler*>(this);
  return nullptr;
}

// ---- IOleClientSite ----

HRESULT CWebCtrlInterFace::SaveObject() { return m_pDefaultSite ? m_pDefaultSite->SaveObject() : E_FAIL; }

// Without a default site the out value is cleared before E_NOTIMPL is returned, so the caller does
// not get a stale interface back.
HRESULT CWebCtrlInterFace::GetMoniker(DWORD assign, DWORD whichMoniker, IMoniker** out) {
  if (m_pDefaultSite) return m_pDefaultSite->GetMoniker(assign, whichMoniker, out);
  ClearOut(out);
  return E_NOTIMPL;
}

// This fallback uses E_NOINTERFACE instead of E_NOTIMPL.
HRESULT CWebCtrlInterFace::GetContainer(IOleContainer** out) {
  if (m_pDefaultSite) return m_pDefaultSite->GetContainer(out);
  ClearOut(out);
  return E_NOINTERFACE;
}

// ShowObject and OnShowWindow report success when there is no default site to forward to.
HRESULT CWebCtrlInterFace::ShowObject() { return m_pDefaultSite ? m_pDefaultSite->ShowObject() : S_OK; }

HRESULT CWebCtrlInterFace::OnShowWindow(BOOL show) {
  return m_pDefaultSite ? m_pDefaultSite->OnShowWindow(show) : S_OK;
}

HRESULT CWebCtrlInterFace::RequestNewObjectLayout() {
  return m_pDefaultSite ? m_pDefaultSite->RequestNewObjectLayout() : E_NOTIMPL;
}

// ---- IDocHostUIHandler ----

// The host claims every context menu, so none is ever shown.
HRESULT CWebCtrlInterFace::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) { return S_OK; }

HRESULT CWebCtrlInterFace::GetHostInfo(DOCHOSTUIINFO* info) {
  // A kept handler's answer replaces this one, so the flags below take effect only when no handler
  // was found. Example: m_bNoScroll 1 gives NO3DBORDER | SCROLL_NO, and 0 gives NO3DBORDER alone.
  if (m_pDefaultUIHandler) return m_pDefaultUIHandler->GetHostInfo(info);
  if (IsBadWritePtr(info, sizeof(DOCHOSTUIINFO))) return E_POINTER;
  info->cbSize = 20;
  info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER | (m_bNoScroll ? DOCHOSTUIFLAG_SCROLL_NO : 0);
  info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  return S_OK;
}

HRESULT CWebCtrlInterFace::ShowUI(DWORD id, IOleInPlaceActiveObject* active, IOleCommandTarget* target,
                                  IOleInPlaceFrame* frame, IOleInPlaceUIWindow* doc) {
  // S_FALSE tells the document that the host showed no UI of its own, so it shows its own.
  return m_pDefaultUIHandler ? m_pDefaultUIHandler->ShowUI(id, active, target, frame, doc) : S_FALSE;
}

// The remaining UI calls forward to the handler or return E_NOTIMPL.
HRESULT CWebCtrlInterFace::HideUI() { return m_pDefaultUIHandler ? m_pDefaultUIHandler->HideUI() : E_NOTIMPL; }

HRESULT CWebCtrlInterFace::UpdateUI() { return m_pDefaultUIHandler ? m_pDefaultUIHandler->UpdateUI() : E_NOTIMPL; }

HRESULT CWebCtrlInterFace::EnableModeless(BOOL enable) {
  return m_pDefaultUIHandler ? m_pDefaultUIHandler->EnableModeless(enable) : E_NOTIMPL;
}

HRESULT CWebCtrlInterFace::OnDocWindowActivate(BOOL activate) {
  return m_pDefaultUIHandler ? m_pDefaultUIHandler->OnDocWindowActivate(activate) : E_NOTIMPL;
}

HRESULT CWebCtrlInterFace::OnFrameWindowActivate(BOOL activate) {
  return m_pDefaultUIHandler ? m_pDefaultUIHandler->OnFrameWindowActivate(activate) : E_NOTIMPL;
}

HRESULT CWebCtrlInterFace::ResizeBorder(const RECT* border, IOleInPlaceUIWindow* window, BOOL frameWindow) {
  return m_pDefaultUIHandler ? m_pDefaultUIHandler->ResizeBorder(border, window, frameWindow) : E_NOTIMPL;
}

HRESULT CWebCtrlInterFace::TranslateAccelerator(MSG* msg, const GUID* group, DWORD commandId) {
  return m_pDefaultUIHandler ? m_pDefaultUIHandler->TranslateAccelerator(msg, group, commandId) : E_NOTIMPL;
}

HRESULT CWebCtrlInterFace::GetOptionKeyPath(LPOLESTR* key, DWORD reserved) {
  if (m_pDefaultUIHandler) return m_pDefaultUIHandler->GetOptionKeyPath(key, reserved);
  ClearOut(key);
  return E_NOTIMPL;
}

HRESULT CWebCtrlInterFace::GetDropTarget(IDropTarget* dropTarget, IDropTarget** out) {
  if (m_pDefaultUIHandler) {
    HRESULT hr = m_pDefaultUIHandler->GetDropTarget(dropTarget, out);
    // A handler's S_FALSE reaches the control as E_FAIL; any other result passes through
    // unchanged.
    return hr == S_FALSE ? E_FAIL : hr;
  }
  ClearOut(out);
  return E_NOTIMPL;
}

HRESULT CWebCtrlInterFace::GetExternal(IDispatch** out) {
  // The owned external object comes before any handler's answer, and each hand-out adds a
  // reference for the page. An unwritable `out` returns E_POINTER before any reference is taken.
  if (m_pExternal) {
    if (IsBadWritePtr(out, 4)) return E_POINTER;
    *out = m_pExternal.get();
    m_pExternal->AddRef();
    return S_OK;
  }
  if (m_pDefaultUIHandler) return m_pDefaultUIHandler->GetExternal(out);
  ClearOut(out);
  return E_NOTIMPL;
}

HRESULT CWebCtrlInterFace::TranslateUrl(DWORD translate, LPOLESTR url, LPOLESTR* out) {
  if (m_pDefaultUIHandler) return m_pDefaultUIHandler->TranslateUrl(translate, url, out);
  ClearOut(out);
  // S_FALSE here means the URL is not translated; in FilterDataObject below it means no
  // replacement data object.
  return S_FALSE;
}

HRESULT CWebCtrlInterFace::FilterDataObject(IDataObject* in, IDataObject** out) {
  if (m_pDefaultUIHandler) return m_pDefaultUIHandler->FilterDataObject(in, out);
  ClearOut(out);
  return S_FALSE;
}

// ---- Installation ----

void InstallWebCtrlSite(IUnknown* control, CWebCtrlInterFace* site) {
  // The control must answer both IWebBrowser2 and IOleObject. The previous site is kept only when
  // GetClientSite returns exactly S_OK, and the result of SetClientSite is not checked.
  ComPtr<IWebBrowser2> browser = QueryAs<IWebBrowser2>(control, IID_IWebBrowser2);
  if (!browser || !site) return;
  ComPtr<IOleObject> object = QueryAs<IOleObject>(browser.Get(), IID_IOleObject);
  if (!object) return;
  ComPtr<IOleClientSite> previous;
  if (object->GetClientSite(previous.Put()) == S_OK) site->SetDefaultClientSite(previous.Get());
  object->SetClientSite(static_cast<IOleClientSite*>(site));
}

CWebCtrlInterFace* CreateWebCtrlSite(const WebCtrlConfig& config, std::unique_ptr<IDispatch> external) {
  auto* site = new CWebCtrlInterFace;
  // When the configuration has no bridge, `external` is not taken and is deleted as this function
  // returns; for example kSlignGameBrowser drops its external object here.
  if (config.hasExternal) site->SetExternal(std::move(external));
  site->m_bNoScroll = config.noScroll;
  // This reference belongs to the returned pointer; the caller's Release ends the object's life.
  site->AddRef();
  return site;
}
