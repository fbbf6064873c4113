// The WebBrowser control's client site.
#include "core/browser_backend.h"
#include "win32/win32_sdk.h"

#include "win32/browser/browser_shortcuts.h"
#include "win32/browser/host_site.h"

namespace platform::win32 {

// Each new object starts with a count of 1, and that count is the site's one reference. The
// destructor gives it back.
HostSite::HostSite(::HWND window, BrowserViewEvents* events)
    : window_(window), events_(events), external_(new ExternalDispatch(events)), frame_(new InPlaceFrame(window)) {}

HostSite::~HostSite() {
  // Detach first: the page may still hold the external object after this site is gone, and its
  // calls must fail instead of reaching a view that no longer exists.
  external_->Detach();
  external_->Release();
  frame_->Release();
}

// After this, CanInPlaceActivate answers S_FALSE, GetWindowContext reports an empty area, and
// GetHostInfo reports no flags.
void HostSite::Detach() {
  events_ = nullptr;
  external_->Detach();
  inPlaceActive_ = false;
}

void* HostSite::Find(const ::IID& iid) {
  if (iid == ::IID_IOleClientSite) return static_cast<::IOleClientSite*>(this);
  if (iid == ::IID_IOleWindow || iid == ::IID_IOleInPlaceSite || iid == ::IID_IOleInPlaceSiteEx)
    return static_cast<::IOleInPlaceSiteEx*>(this);
  if (iid == ::IID_IDocHostUIHandler) return static_cast<::IDocHostUIHandler*>(this);
  if (iid == kIidDocHostShowUI) return static_cast<::IDocHostShowUI*>(this);
  return nullptr;
}

BROWSER_COM_METHOD HostSite::GetMoniker(::DWORD, ::DWORD, ::IMoniker** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

BROWSER_COM_METHOD HostSite::GetContainer(::IOleContainer** out) {
  if (out) *out = nullptr;
  return E_NOINTERFACE;
}

BROWSER_COM_METHOD HostSite::GetWindow(::HWND* out) {
  if (!out) return E_POINTER;
  *out = window_;
  return S_OK;
}

BROWSER_COM_METHOD HostSite::OnInPlaceActivate() {
  // An activation that arrives after Detach leaves the flag false.
  inPlaceActive_ = events_ != nullptr;
  return S_OK;
}

BROWSER_COM_METHOD HostSite::OnInPlaceActivateEx(::BOOL* noRedraw, ::DWORD) {
  if (noRedraw) *noRedraw = FALSE;
  return OnInPlaceActivate();
}

BROWSER_COM_METHOD HostSite::OnInPlaceDeactivate() {
  inPlaceActive_ = false;
  return S_OK;
}

BROWSER_COM_METHOD HostSite::GetWindowContext(::IOleInPlaceFrame** frame, ::IOleInPlaceUIWindow** doc, ::LPRECT pos,
                                      ::LPRECT clip, ::LPOLEINPLACEFRAMEINFO info) {
  if (!frame || !doc || !pos || !clip || !info) return E_POINTER;
  *frame = frame_;
  // The caller receives its own reference. The document window is null because the frame is the
  // only UI window.
  frame_->AddRef();
  *doc = nullptr;
  ::RECT area{};
  // When detached, the rectangle stays all zero, so the control gets an empty area.
  if (events_) ::GetClientRect(window_, &area);
  *pos = area;
  *clip = area;
  info->fMDIApp = FALSE;
  // This is the same top-level window that InPlaceFrame::GetWindow reports.
  info->hwndFrame = ::GetAncestor(window_, GA_ROOT);
  info->haccel = nullptr;
  info->cAccelEntries = 0;
  return S_OK;
}

BROWSER_COM_METHOD HostSite::ShowContextMenu(::DWORD, ::POINT*, ::IUnknown*, ::IDispatch*) {
  if (!events_) return S_OK;
  // For example, when the context menu is allowed, S_FALSE lets the engine show its own menu.
  return events_->ContextMenuAllowed() ? S_FALSE : S_OK;
}

BROWSER_COM_METHOD HostSite::GetHostInfo(::DOCHOSTUIINFO* info) {
  if (!info) return E_POINTER;
  // cbSize must cover at least cbSize, dwFlags and dwDoubleClick, which is 4 + 4 + 4 = 12 bytes,
  // before those two fields are written.
  if (info->cbSize < sizeof(::ULONG) + 2 * sizeof(::DWORD)) return E_INVALIDARG;
  info->dwFlags = events_ ? static_cast<::DWORD>(events_->HostFlags()) : 0;
  info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  return S_OK;
}

BROWSER_COM_METHOD HostSite::TranslateAccelerator(::LPMSG msg, const ::GUID*, ::DWORD) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return S_FALSE;
  KeyChord chord;
  chord.vk = static_cast<unsigned>(msg->wParam);
  chord.ctrl = ::GetKeyState(VK_CONTROL) < 0;
  // Bit 29 of lParam is the context code, which is set when Alt is held with the key. GetKeyState
  // also catches Alt otherwise.
  chord.alt = (msg->lParam & (1 << 29)) != 0 || ::GetKeyState(VK_MENU) < 0;
  chord.shift = ::GetKeyState(VK_SHIFT) < 0;
  return IsBrowserShortcut(chord) ? S_OK : S_FALSE;
}

BROWSER_COM_METHOD HostSite::GetOptionKeyPath(::LPOLESTR* key, ::DWORD) {
  if (key) *key = nullptr;
  return E_NOTIMPL;
}

BROWSER_COM_METHOD HostSite::GetDropTarget(::IDropTarget*, ::IDropTarget** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

BROWSER_COM_METHOD HostSite::GetExternal(::IDispatch** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // With no external object, the out pointer stays null and the result is S_FALSE.
  if (!events_ || !events_->HasExternal()) return S_FALSE;
  *out = external_;
  external_->AddRef();
  return S_OK;
}

BROWSER_COM_METHOD HostSite::TranslateUrl(::DWORD, ::LPWSTR, ::LPWSTR* out) {
  if (out) *out = nullptr;
  return S_FALSE;
}

BROWSER_COM_METHOD HostSite::FilterDataObject(::IDataObject*, ::IDataObject** out) {
  if (out) *out = nullptr;
  return S_FALSE;
}

BROWSER_COM_METHOD HostSite::ShowMessage(::HWND, ::LPOLESTR, ::LPOLESTR, ::DWORD type, ::LPOLESTR, ::DWORD, ::LRESULT* result) {
  if (!events_ || !events_->Silent()) return S_FALSE;
  // For example, MB_OK gives IDOK, while MB_YESNO or MB_OKCANCEL gives IDCANCEL.
  if (result) *result = (type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
  return S_OK;
}

}  // namespace platform::win32
