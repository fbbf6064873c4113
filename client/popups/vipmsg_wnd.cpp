#include "vipmsg_wnd.h"

#include "launcher_host/client_messages.h"
#include "platform/shell.h"
#include "platform/web_address.h"

using namespace platform;

namespace {
constexpr int kVipmsgWidth = 831;
constexpr int kVipmsgHeight = 673;
}  // namespace

CVipmsgWnd::CVipmsgWnd(LauncherHost& host, CWnd* parent, std::wstring pageUrl, int showOnLoad,
                       std::function<void()> serviceOffline)
    : CWebPopup(host, parent, kVipmsgWndBrowser, kVipmsgWidth, kVipmsgHeight),
      m_strUrl(std::move(pageUrl)),
      m_nShowOnLoad(showOnLoad),
      m_serviceOffline(std::move(serviceOffline)) {}

POINT CVipmsgWnd::Position(int gameWidth, int gameHeight) const {
  return POINT{(gameWidth - kVipmsgWidth) / 2, (gameHeight - kVipmsgHeight) / 2};
}

void CVipmsgWnd::RequestClose() { ::platform::PostMessage(m_host.GameWindowHandle(), WM_SERVICE_CLOSE, 0, 0); }

void CVipmsgWnd::API_close() { RequestClose(); }

void CVipmsgWnd::DialogBoxTopInfo(std::wstring) {}

void CVipmsgWnd::DocumentComplete(IDispatch* disp, VARIANT* url) {
  if (m_nShowOnLoad) CWebPopup::DocumentComplete(disp, url);
}

void CVipmsgWnd::NewWindow3(IDispatch**, VARIANT_BOOL* cancel, DWORD, BSTR, BSTR url) {
  if (cancel) *cancel = VARIANT_TRUE;
  const std::wstring target = BstrText(url);
  if (MayOpenWithDesktopHandler(target)) ShellExecute(nullptr, L"open", target, L"", L"", SW_SHOW);
}

void CVipmsgWnd::WindowClosing(VARIANT_BOOL, VARIANT_BOOL* cancel) {
  if (cancel) *cancel = VARIANT_TRUE;
  RequestClose();
}
