/*
 * Holds the frame shared by the web pop-ups. The constructor makes the browser site with a script
 * bridge back to this object. Create makes the hidden child window, and OnCreate places it, builds
 * the browser and starts loading PageAddress. The load outcome decides what happens next:
 * DocumentComplete shows the window, and a failed top-page load calls PageFailed. OnDestroy drops
 * the site and the browser before the browser window goes.
 */
#include "web_popup.h"

using namespace platform;

CWebPopup::CWebPopup(LauncherHost& host, CWnd* parent, const WebCtrlConfig& browser, int width, int height)
    : m_host(host), m_pParent(parent), m_nWidth(width), m_nHeight(height), m_config(browser) {
  // The dispatch object is handed this pop-up, so script calls from the page reach its overrides.
  m_pSite = ComPtr<CWebCtrlInterFace>::Adopt(CreateWebCtrlSite(browser, std::make_unique<CJSDispatch>(this)));
}

CWebPopup::~CWebPopup() {
  if (m_hWnd) DestroyWindow();
}

bool CWebPopup::Create() {
  // Without a parent window there is nothing to place against, so creation fails before any window
  // exists.
  if (!m_pParent || !m_pParent->m_hWnd) return false;
  // A tool window living inside the game window: it moves with it and stays over its page.
  return CreateEx(WS_EX_TOOLWINDOW, L"", WS_CHILD | WS_CLIPSIBLINGS, RECT{}, m_pParent);
}

int CWebPopup::OnCreate() {
  RECT game{};
  m_pParent->GetWindowRect(&game);
  // Only the game window's width and height are used. For example, a game window 1040 wide puts
  // the pay pop-up at x 640, y 40.
  POINT at = Position(game.Width(), game.Height());
  SetWindowPos(nullptr, at.x, at.y, m_nWidth, m_nHeight, 0);
  if (!m_wndBrowser.Create(L"", WS_CHILD | WS_VISIBLE, BrowserRect(), this, m_config.controlId, this)) {
    // Returning -1 ends window creation with a failure.
    return -1;
  }
  InstallWebCtrlSite(m_wndBrowser.GetControlUnknown(), m_pSite.Get());
  m_pBrowser = QueryWebBrowser(m_wndBrowser.GetControlUnknown());
  if (!m_pBrowser) return -1;
  // Silent mode keeps the browser from raising its own dialogs.
  m_pBrowser->put_Silent(VARIANT_TRUE);
  // Navigate takes a BSTR, so the address is copied into one and freed right after the call.
  BSTR address = SysAllocString(PageAddress());
  m_pBrowser->Navigate(address, nullptr, nullptr, nullptr, nullptr);
  SysFreeString(address);
  return 0;
}

void CWebPopup::OnDestroy() {
  // The site and browser references go before the browser window is destroyed.
  m_pSite.Reset();
  m_pBrowser.Reset();
  if (m_wndBrowser.m_hWnd) m_wndBrowser.DestroyWindow();
  CWnd::OnDestroy();
}

BOOL CWebPopup::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return TRUE;
  if (msg->message == WM_SYSKEYDOWN && msg->wParam == VK_F4) {
    m_host.ConfirmExit();
    return TRUE;
  }
  OfferToBrowser(msg);
  return FALSE;
}

void CWebPopup::OfferToBrowser(MSG* msg) {
  // When the browser is missing or lacks the interface, the message is simply not offered.
  if (auto active = QueryAs<IOleInPlaceActiveObject>(m_pBrowser.Get(), IID_IOleInPlaceActiveObject))
    active->TranslateAccelerator(msg);
}

// Shown once a document is there; a load that failed (no document) leaves the pop-up hidden
// (NavigateError has told the pop-up already).
void CWebPopup::DocumentComplete(IDispatch*, VARIANT*) {
  // Events that arrive while no browser is held are ignored.
  if (!m_pBrowser) return;
  ComPtr<IDispatch> document;
  if (FAILED(m_pBrowser->get_Document(document.Put())) || !document) return;
  ShowWindow(SW_SHOW);
}

void CWebPopup::NavigateError(IDispatch*, VARIANT*, VARIANT* frame, VARIANT*, VARIANT_BOOL*) {
  std::wstring frameName;
  if (frame) VariantText(frame, &frameName);
  // An empty frame name means the failed load was the page itself rather than one of its frames.
  if (frameName.empty()) PageFailed();
}

void CWebPopup::TitleChange(BSTR) {}
