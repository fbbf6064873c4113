/*
 * Builds the chat window on the web pop-up frame. It paints its own title bar around the browser,
 * which fills kChatBrowserRect, and feeds the mouse to ChatCloseButton. Keys are routed by
 * RouteChatMessage. The close button, the page's API_close and the page closing its window all end
 * in RequestClose, which posts WM_SERVICE_CLOSE to the game window. Title reports from the page
 * pass through ServiceTitleFromReport and then repaint the bar.
 */
#include "vipmsg_wnd.h"

#include "launcher_host/client_messages.h"
#include "platform/shell.h"
#include "resources/resource_ids.h"
#include "service_title.h"

using namespace platform;
using namespace popups;

namespace {
constexpr ARGB kTitleColor = 0xFF000000;         // opaque black
constexpr ARGB kUnderTitleColor = 0xFFF0F0F0;    // the window class's background, under the page
}  // namespace

CVipmsgWnd::CVipmsgWnd(LauncherHost& host, CWnd* parent, std::wstring pageUrl, int showOnLoad,
                       std::function<void()> serviceOffline)
    : CWebPopup(host, parent, kVipmsgWndBrowser, kVipmsgWidth, kVipmsgHeight),
      m_strUrl(std::move(pageUrl)),
      m_nShowOnLoad(showOnLoad),
      m_serviceOffline(std::move(serviceOffline)) {}

CVipmsgWnd::~CVipmsgWnd() {
  // The window goes while this class's handlers still exist (its destroy handling is ours).
  if (m_hWnd) DestroyWindow();
}

POINT CVipmsgWnd::Position(int gameWidth, int gameHeight) const { return ChatWindowPosition(gameWidth, gameHeight); }

int CVipmsgWnd::OnCreate() {
  // The images load before the base builds the browser. Any of them may be null, and painting
  // skips a null image.
  m_pIcon = Image::FromResource(IDB_VIPMSG_ICON);
  m_pCloseImage = Image::FromResource(IDB_VIPMSG_CLOSE);
  m_pTitleImage = Image::FromResource(IDB_VIPMSG_TITLE);
  // The close rectangle is recomputed from the loaded image's width, with width 0 when the image
  // did not load.
  m_rcClose = ChatCloseButtonRect(kVipmsgWidth, m_pCloseImage ? m_pCloseImage->GetWidth() : 0);
  m_titleFont.emplace(FontFamily(L"宋体"), kChatTitlePixelSize, FontStyle::Bold);
  return CWebPopup::OnCreate();
}

void CVipmsgWnd::OnDestroy() {
  // The pictures are released before the base tears down the browser.
  m_pIcon.reset();
  m_pCloseImage.reset();
  m_pTitleImage.reset();
  CWebPopup::OnDestroy();
}

// The paint surface is already off screen: it is shown in one piece when painting ends, so the
// title bar never flickers while the title or the button changes.
void CVipmsgWnd::OnPaint() {
  CPaintDC dc(this);
  Graphics g(dc.surface());
  // Clearing first leaves the window class's background wherever an image is missing.
  g.Clear(kUnderTitleColor);
  if (m_pTitleImage) {
    // Only the strip's top kChatTitleImageRows rows are drawn, stretched into the bar rectangle.
    g.DrawImage(*m_pTitleImage, kChatTitleBarRect, 0, 0, m_pTitleImage->GetWidth(), kChatTitleImageRows);
  }
  if (m_pIcon) g.DrawImage(*m_pIcon, kChatIconRect, 0, 0, kChatIconSourceWidth, kChatIconSourceHeight);
  if (m_pCloseImage) {
    // The close image holds stacked frames and the button state picks one. State 2 (pressed), for
    // example, starts at row 2 * kChatCloseFrameHeight.
    g.DrawImage(*m_pCloseImage, m_rcClose, 0, m_closeButton.State() * kChatCloseFrameHeight,
                m_pCloseImage->GetWidth(), kChatCloseFrameHeight);
  }
  if (m_titleFont) g.DrawString(m_strTitle, *m_titleFont, kTitleColor, kChatTitleX, kChatTitleY);
}

void CVipmsgWnd::ApplyCloseButton(const ChatCloseButton::Effect& effect) {
  // Only the close rectangle is invalidated, without erasing, so the rest of the bar is not
  // repainted.
  if (effect.redraw) InvalidateRect(&m_rcClose, FALSE);
  if (effect.close) RequestClose();
}

void CVipmsgWnd::OnMouseMove(UINT flags, POINT pt) {
  // The button only learns whether the pointer is inside its rectangle, and the base still
  // receives every move.
  ApplyCloseButton(m_closeButton.MouseMove(PtInRect(m_rcClose, pt)));
  CWebPopup::OnMouseMove(flags, pt);
}

void CVipmsgWnd::OnLButtonDown(UINT flags, POINT pt) {
  const ChatCloseButton::Effect effect = m_closeButton.LButtonDown(PtInRect(m_rcClose, pt));
  ApplyCloseButton(effect);
  // The handle is kept because the drag's move runs inside SendMessage. The base handler runs only
  // if the window still exists afterwards.
  HWND self = m_hWnd;
  if (effect.drag) SendMessage(WM_SYSCOMMAND, SC_DRAGMOVE, 0);
  if (IsWindow(self)) CWebPopup::OnLButtonDown(flags, pt);
}

void CVipmsgWnd::OnLButtonUp(UINT flags, POINT pt) {
  ApplyCloseButton(m_closeButton.LButtonUp(PtInRect(m_rcClose, pt)));
  CWebPopup::OnLButtonUp(flags, pt);
}

void CVipmsgWnd::OnMouseLeave() {
  ApplyCloseButton(m_closeButton.MouseLeave());
  CWebPopup::OnMouseLeave();
}

BOOL CVipmsgWnd::PreTranslateMessage(MSG* msg) {
  // The route depends only on the message and its key code. TRUE keeps the message from normal
  // dispatch, and FALSE lets it through.
  switch (RouteChatMessage(msg->message, msg->wParam)) {
    case ChatKeyRoute::Keep:
      return TRUE;
    case ChatKeyRoute::OnWithoutBrowser:
      return FALSE;
    case ChatKeyRoute::BrowserThenKeep:
      OfferToBrowser(msg);
      return TRUE;
    case ChatKeyRoute::ExitQuestion:
      m_host.ConfirmExit();
      return TRUE;
    case ChatKeyRoute::BrowserThenOn:
      // Leaves the switch for the shared path below: offer the message to the browser, then let it
      // through.
      break;
  }
  OfferToBrowser(msg);
  return FALSE;
}

void CVipmsgWnd::RequestClose() { ::platform::PostMessage(m_host.GameWindowHandle(), WM_SERVICE_CLOSE, 0, 0); }

void CVipmsgWnd::API_close() { RequestClose(); }

void CVipmsgWnd::DialogBoxTopInfo(std::wstring payload) {
  // The current title is passed in, so a report without "|" keeps it. The window is still
  // repainted in that case.
  const ServiceTitleUpdate update = ServiceTitleFromReport(m_strTitle, payload);
  m_strTitle = update.title;
  // The callback may be empty, and then an offline report only changes the title.
  if (update.offline && m_serviceOffline) m_serviceOffline();
  // Before the window exists the title is only stored, and the first paint shows it.
  if (m_hWnd) Invalidate(FALSE);
}

void CVipmsgWnd::DocumentComplete(IDispatch* disp, VARIANT* url) {
  // With showOnLoad 0 the base's show step is skipped, so the window stays hidden until the game
  // window shows it.
  if (m_nShowOnLoad) CWebPopup::DocumentComplete(disp, url);
}

void CVipmsgWnd::NewWindow3(IDispatch**, VARIANT_BOOL* cancel, DWORD, BSTR, BSTR url) {
  // As in the pay pop-up, the browser's own window is cancelled and the address is opened outside.
  if (cancel) *cancel = VARIANT_TRUE;
  // The address comes from the page.
  OpenWebAddress(nullptr, BstrText(url));
}

// The page closed its window by script: the browser stays, the game window closes this window.
void CVipmsgWnd::WindowClosing(VARIANT_BOOL, VARIANT_BOOL* cancel) {
  // Cancelling keeps the browser alive, and the close goes through the game window like every
  // other close path.
  if (cancel) *cancel = VARIANT_TRUE;
  RequestClose();
}
