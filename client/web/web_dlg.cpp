#include "web_dlg.h"

#include "build_settings.h"
#include "game/web_ctrl_config.h"
#include "platform/shell.h"
#include "shell/main_wnd.h"
#include "web/access_page.h"
#include "web/open_game.h"

using namespace platform;

namespace {

std::wstring OperatorSite() {
  std::string s = DKMR_OPERATOR_SITE;
  return std::wstring(s.begin(), s.end());
}

std::wstring UrlOf(const VARIANT* v) {
  if (!v) return {};
  if (v->vt == (VT_BYREF | VT_VARIANT)) return UrlOf(v->pvarVal);
  return v->vt == VT_BSTR ? BstrText(v->bstrVal) : std::wstring();
}

}  // namespace

CWebDlg::CWebDlg(CWnd* parent) : CDialog(IDD_WEB_DLG, parent) {
  m_pSite = CreateWebCtrlSite(kWebDlgBrowser, new CJSDispatch(this));
}

// Whatever a teardown did not reach (a failed initialisation) is released here.
CWebDlg::~CWebDlg() {
  if (m_pBrowser) {
    m_pBrowser->Release();
    m_pBrowser = nullptr;
  }
  if (m_pSite) {
    m_pSite->Release();
    m_pSite = nullptr;
  }
}

BOOL CWebDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CMainWnd* launcher = CMainWnd::Launcher();
  GetClientRect(&m_rcBrowser);
  if (launcher) {
    m_rcBrowser.right = launcher->m_rcAccessPage.right - 4;
    m_rcBrowser.bottom = launcher->m_rcAccessPage.bottom;
  }
  if (!m_wndBrowser.Create(L"", WS_CHILD | WS_VISIBLE, m_rcBrowser, this, IDC_WEB_BROWSER, this)) {
    DestroyWindow();
    return FALSE;
  }
  InstallWebCtrlSite(m_wndBrowser.GetControlUnknown(), m_pSite);
  m_pBrowser = QueryWebBrowser(m_wndBrowser.GetControlUnknown());
  if (!m_pBrowser) {
    m_wndBrowser.DestroyWindow();
    DestroyWindow();
    return FALSE;
  }
  std::wstring address = launcher ? AccessPageAddress(OperatorSite(), launcher->m_strUserId, launcher->m_strSecondUserId)
                                  : AccessPageAddress(OperatorSite(), L"", L"");
  m_pBrowser->put_Silent(VARIANT_TRUE);
  VARIANT url = BstrVariant(address);
  VARIANT flags;
  flags.vt = VT_I4;
  flags.lVal = 0;
  VARIANT target;
  target.vt = VT_BSTR;
  target.bstrVal = nullptr;
  VARIANT postData;
  VARIANT headers;
  headers.vt = VT_BSTR;
  headers.bstrVal = nullptr;
  m_pBrowser->Navigate2(&url, &flags, &target, &postData, &headers);
  for (VARIANT* v : {&url, &flags, &target, &postData, &headers}) VariantClear(v);
  return TRUE;
}

void CWebDlg::OnCancel() {
  if (m_pSite) {
    m_pSite->Release();
    m_pSite = nullptr;
  }
  if (m_pBrowser) {
    m_pBrowser->Stop();
    m_pBrowser->Quit();
    m_pBrowser->Release();
    m_pBrowser = nullptr;
    CoFreeUnusedLibraries();
  }
  if (m_wndBrowser.m_hWnd) m_wndBrowser.DestroyWindow();
  CDialog::OnCancel();
  DestroyWindow();  // the object deletes itself after its last message
}

void CWebDlg::PostNcDestroy() { delete this; }

void CWebDlg::OnClose() { CMainWnd::ConfirmExit(CMainWnd::Launcher()); }

void CWebDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (m_wndBrowser.m_hWnd) {
    m_rcBrowser = RECT{0, 0, cx, cy};
    m_wndBrowser.MoveWindow(m_rcBrowser, TRUE);
  }
}

BOOL CWebDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return TRUE;
  if (msg->message == WM_SYSKEYDOWN && msg->wParam == VK_F4) {
    CMainWnd::ConfirmExit(CMainWnd::Launcher());
    return TRUE;
  }
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_F5) return TRUE;
  // Backspace takes the ordinary way, never the browser's accelerators (no going back a page).
  if (msg->wParam == VK_BACK) return CDialog::PreTranslateMessage(msg);
  if (m_pBrowser) {
    IOleInPlaceActiveObject* active = nullptr;
    if (SUCCEEDED(m_pBrowser->QueryInterface(IID_IOleInPlaceActiveObject, reinterpret_cast<void**>(&active))) && active) {
      active->TranslateAccelerator(msg);
      active->Release();
    }
  }
  return FALSE;
}

// ---- Page commands ----

void CWebDlg::ShowBindBtn() {
  if (CMainWnd* launcher = CMainWnd::Launcher()) launcher->m_bAccountBound = 0;
}

void CWebDlg::OpenGame(std::wstring payload) {
  CMainWnd* launcher = CMainWnd::Launcher();
  if (!launcher) return;
  OpenGameFields fields = SplitOpenGamePayload(payload);
  launcher->m_strGameUrl = fields.gameUrl;
  launcher->m_strServerCaption = fields.caption;
  launcher->SendMessage(WM_OPEN_GAME);
}

void CWebDlg::ShowIM(std::wstring payload) {
  CMainWnd* launcher = CMainWnd::Launcher();
  if (!launcher) return;
  launcher->m_strImRequest = payload;
  launcher->PostMessage(WM_START_IM);
}

void CWebDlg::openPay(std::wstring payload) {
  if (CMainWnd* launcher = CMainWnd::Launcher()) launcher->m_strPayUrl = payload;
}

// ---- Browser events ----

void CWebDlg::BeforeNavigate2(IDispatch*, VARIANT* url, VARIANT*, VARIANT*, VARIANT*, VARIANT*, VARIANT_BOOL*) {
  m_strCurrentUrl = UrlOf(url);
  if (OpensGameInPlace(m_strCurrentUrl)) {
    if (CMainWnd* launcher = CMainWnd::Launcher()) {
      launcher->m_strGameUrl = m_strCurrentUrl;
      launcher->SendMessage(WM_OPEN_GAME);
    }
  }
}

void CWebDlg::NewWindow3(IDispatch**, VARIANT_BOOL* cancel, DWORD, BSTR, BSTR url) {
  if (cancel) *cancel = VARIANT_TRUE;
  m_strCurrentUrl = BstrText(url);
  switch (DecideNewWindow(m_strCurrentUrl)) {
    case NewWindowAction::StoreGameUrl:
      if (CMainWnd* launcher = CMainWnd::Launcher()) launcher->m_strGameUrl = m_strCurrentUrl;
      break;
    case NewWindowAction::DefaultBrowser:
      ShellExecute(nullptr, L"open", m_strCurrentUrl, L"", L"", SW_SHOWNORMAL);
      break;
    case NewWindowAction::Ignore:
      break;
  }
}

void CWebDlg::NavigateComplete2(IDispatch*, VARIANT* url) { m_strCurrentUrl = UrlOf(url); }

void CWebDlg::TitleChange(BSTR) {}

void CWebDlg::DocumentComplete(IDispatch*, VARIANT*) {
  if (!m_pBrowser) return;
  IDispatch* document = nullptr;
  if (FAILED(m_pBrowser->get_Document(&document)) || !document) return;
  IHTMLDocument2* html = nullptr;
  HRESULT hr = document->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&html));
  document->Release();
  if (FAILED(hr) || !html) return;
  html->Release();
  CMainWnd* launcher = CMainWnd::Launcher();
  if (launcher && launcher->m_bAccessPagePending) {
    ShowWindow(SW_SHOW);
    launcher->m_bAccessPagePending = 0;
  }
}
