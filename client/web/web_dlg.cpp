/*
 * Hosts the browser control as the access page dialog. The constructor hands the site a script
 * bridge whose sink is this dialog; OnInitDialog creates the control, installs the site, takes the
 * browser interface and loads the access address. Page commands and browser events store what the
 * page decides in the host's shared state and call the host, and a failed top-level load is
 * replaced by the failed page. OnCancel shuts the browser down and destroys the window, after
 * which PostNcDestroy deletes the object, so it must have been created with new.
 */
#include "web_dlg.h"

#include <memory>

#include "browser/web_ctrl_config.h"
#include "platform/shell.h"
#include "site/site_links.h"
#include "web/access_page.h"
#include "web/failed_page.h"
#include "web/open_game.h"

using namespace platform;

namespace {

std::wstring UrlOf(const VARIANT* v) {
  std::wstring text;
  VariantText(v, &text);
  return text;
}

}  // namespace

CWebDlg::CWebDlg(LauncherHost& host, CWnd* parent) : CDialog(IDD_WEB_DLG, parent), m_host(host) {
  m_pSite = ComPtr<CWebCtrlInterFace>::Adopt(CreateWebCtrlSite(kWebDlgBrowser, std::make_unique<CJSDispatch>(this)));
}

// Whatever a teardown did not reach (a failed initialisation) is released with the holders.
CWebDlg::~CWebDlg() = default;

std::wstring CWebDlg::AccessAddress() const {
  const SharedLauncherState& shared = m_host.Shared();
  return AccessPageAddress(site::OperatorSite(), shared.userId, shared.secondUserId);
}

BOOL CWebDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  GetClientRect(&m_rcBrowser);
  RECT accessPage = m_host.AccessPageRect();
  // Left and top come from the client rect, so an access rect with right 700 and bottom 500 gives
  // a browser from 0,0 to 696,500.
  m_rcBrowser.right = accessPage.right - 4;
  m_rcBrowser.bottom = accessPage.bottom;
  if (!m_wndBrowser.Create(L"", WS_CHILD | WS_VISIBLE, m_rcBrowser, this, kWebDlgBrowser.controlId, this)) {
    // DestroyWindow ends in PostNcDestroy, which deletes this object, so nothing after it may
    // touch members.
    DestroyWindow();
    return FALSE;
  }
  InstallWebCtrlSite(m_wndBrowser.GetControlUnknown(), m_pSite.Get());
  m_pBrowser = QueryWebBrowser(m_wndBrowser.GetControlUnknown());
  if (!m_pBrowser) {
    m_wndBrowser.DestroyWindow();
    DestroyWindow();
    return FALSE;
  }
  // Silent mode keeps the browser from showing dialog boxes of its own.
  m_pBrowser->put_Silent(VARIANT_TRUE);
  Navigate(AccessAddress());
  return TRUE;
}

void CWebDlg::Navigate(const std::wstring& address) {
  NavigateTo(m_pBrowser.Get(), address);
}

void CWebDlg::ReloadAccessPage() { Navigate(AccessAddress()); }

void CWebDlg::OnCancel() {
  ShutDownBrowser(m_pSite, m_pBrowser, m_wndBrowser);
  CDialog::OnCancel();
  DestroyWindow();  // the object deletes itself after its last message
}

void CWebDlg::PostNcDestroy() { delete this; }

void CWebDlg::OnClose() { m_host.ConfirmExit(); }

void CWebDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (m_wndBrowser.m_hWnd) {
    // Once created, the browser fills the whole client area and is no longer trimmed to the access
    // page. The m_hWnd check skips sizes that arrive before the control exists.
    m_rcBrowser = RECT{0, 0, cx, cy};
    m_wndBrowser.MoveWindow(m_rcBrowser, TRUE);
  }
}

BOOL CWebDlg::PreTranslateMessage(MSG* msg) {
  // Escape is swallowed so the dialog does not cancel, Alt+F4 goes to the exit confirmation, and
  // F5 is swallowed so the page is not reloaded.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return TRUE;
  if (msg->message == WM_SYSKEYDOWN && msg->wParam == VK_F4) {
    m_host.ConfirmExit();
    return TRUE;
  }
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_F5) return TRUE;
  // Backspace takes the ordinary way, never the browser's accelerators (no going back a page).
  if (msg->wParam == VK_BACK) return CDialog::PreTranslateMessage(msg);
  // Every other key is first offered to the browser's accelerators. FALSE is returned either way,
  // so the message is still dispatched.
  if (auto active = QueryAs<IOleInPlaceActiveObject>(m_pBrowser.Get(), IID_IOleInPlaceActiveObject))
    active->TranslateAccelerator(msg);
  return FALSE;
}

// ---- Page commands ----

void CWebDlg::ShowBindBtn() { m_host.Shared().accountBound = 0; }

void CWebDlg::OpenGame(std::wstring payload) {
  // The payload's second field is dropped.
  OpenGameFields fields = SplitOpenGamePayload(payload);
  m_host.Shared().gameUrl = fields.gameUrl;
  m_host.Shared().serverCaption = fields.caption;
  m_host.OpenGame();
}

void CWebDlg::ShowIM(std::wstring payload) {
  m_host.Shared().imRequest = payload;
  m_host.StartChat();
}

void CWebDlg::openPay(std::wstring payload) { m_host.Shared().payUrl = payload; }

// ---- Browser events ----

void CWebDlg::BeforeNavigate2(IDispatch*, VARIANT* url, VARIANT*, VARIANT*, VARIANT*, VARIANT*, VARIANT_BOOL*) {
  m_strCurrentUrl = UrlOf(url);
  // The navigation is not cancelled here; the host is only told to open the game from the stored
  // address.
  if (OpensGameInPlace(m_strCurrentUrl)) {
    m_host.Shared().gameUrl = m_strCurrentUrl;
    m_host.OpenGame();
  }
}

void CWebDlg::NewWindow3(IDispatch**, VARIANT_BOOL* cancel, DWORD, BSTR, BSTR url) {
  // The new window is always cancelled, and its address is only stored or handed to the desktop.
  if (cancel) *cancel = VARIANT_TRUE;
  m_strCurrentUrl = BstrText(url);
  switch (DecideNewWindow(m_strCurrentUrl)) {
    case NewWindowAction::StoreGameUrl:
      m_host.Shared().gameUrl = m_strCurrentUrl;
      break;
    case NewWindowAction::DesktopHandler:
      OpenWebAddress(nullptr, m_strCurrentUrl);
      break;
    case NewWindowAction::Ignore:
      break;
  }
}

void CWebDlg::NavigateComplete2(IDispatch*, VARIANT* url) { m_strCurrentUrl = UrlOf(url); }

void CWebDlg::TitleChange(BSTR) {}

void CWebDlg::DocumentComplete(IDispatch*, VARIANT*) {
  if (!m_pBrowser) return;
  ComPtr<IDispatch> document;
  if (FAILED(m_pBrowser->get_Document(document.Put())) || !document) return;
  if (!QueryAs<IHTMLDocument2>(document.Get(), IID_IHTMLDocument2)) return;
  // This runs for every completion whose browser document is an HTML document, frames included, so
  // the host may hear it more than once per load.
  m_host.AccessPageLoaded();
}

void CWebDlg::NavigateError(IDispatch*, VARIANT* url, VARIANT* frame, VARIANT*, VARIANT_BOOL*) {
  std::wstring frameName;
  if (VariantText(frame, &frameName) && !frameName.empty()) return;  // a frame of the page
  if (IsOwnPage(UrlOf(url))) return;                                 // our own page: never loop
  // The retry link goes to the access address, not to the address that failed.
  Navigate(FailedPageAddress(AccessAddress()));
}
