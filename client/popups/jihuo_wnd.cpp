/*
 * The activation pop-up: a web pop-up that reports through the launcher host. It marks the account
 * bound when binding succeeds, and asks the game window to close it when the page closes or fails
 * to load.
 */
#include "jihuo_wnd.h"

#include "launcher_host/client_messages.h"
#include "platform/text.h"
#include "popup_placement.h"
#include "site/site_links.h"

using namespace platform;

CJihuoWnd::CJihuoWnd(LauncherHost& host, CWnd* parent)
    : CWebPopup(host, parent, kJihuoWndBrowser, popups::kJihuoWidth, popups::kJihuoHeight) {}

POINT CJihuoWnd::Position(int gameWidth, int gameHeight) const {
  return popups::JihuoPosition(gameWidth, gameHeight);
}

std::wstring CJihuoWnd::PageAddress() const { return popups::JihuoPageAddress(site::OperatorSite()); }

// Posted, so the game window handles the close after this page callback has returned.
void CJihuoWnd::CloseBindPage(std::wstring) { ::platform::PostMessage(m_host.GameWindowHandle(), WM_CLOSE_ACTIVATION, 0, 0); }

void CJihuoWnd::AccountBindSuccess(std::wstring) { m_host.Shared().accountBound = 1; }

void CJihuoWnd::PageFailed() { CloseBindPage({}); }

void CJihuoWnd::NewWindow3(IDispatch**, VARIANT_BOOL* cancel, DWORD, BSTR, BSTR) {
  // Every new-window request from the page is cancelled, so the page cannot open a separate
  // browser window.
  if (cancel) *cancel = VARIANT_TRUE;
}
