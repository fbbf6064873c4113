/*
 * Supplies the pay pop-up's position, page and closing to the shared web pop-up frame. The page
 * comes from the host's shared pay address. A close request from the page, or from a failed load,
 * is posted to the game window as WM_CLOSE_PAY.
 */
#include "pay_wnd.h"

#include "launcher_host/client_messages.h"
#include "platform/shell.h"
#include "popup_placement.h"

using namespace platform;

CPayWnd::CPayWnd(LauncherHost& host, CWnd* parent)
    : CWebPopup(host, parent, kPayWndBrowser, popups::kPayWidth, popups::kPayHeight) {}

POINT CPayWnd::Position(int gameWidth, int gameHeight) const { return popups::PayPosition(gameWidth, gameHeight); }

std::wstring CPayWnd::PageAddress() const { return m_host.Shared().payUrl; }

// Posted, not sent, so the page's call returns before the game window handles the close.
void CPayWnd::closedBox() { ::platform::PostMessage(m_host.GameWindowHandle(), WM_CLOSE_PAY, 0, 0); }

void CPayWnd::PageFailed() { closedBox(); }

void CPayWnd::NewWindow3(IDispatch**, VARIANT_BOOL* cancel, DWORD, BSTR, BSTR url) {
  // Cancelling stops the browser from opening its own window, and the address is opened outside it
  // instead.
  if (cancel) *cancel = VARIANT_TRUE;
  // The address comes from the page.
  OpenWebAddress(nullptr, BstrText(url));
}
