#pragma once
// The access page dialog: a borderless modeless dialog over the launcher's artwork that shows the
// operator's access page, carries the script bridge, and feeds the launcher with what the page
// decides (game address and server caption, pay address, service request, account-bound flag).
// It reaches the launcher only through LauncherHost.
#include <string>

#include "browser/web_browser.h"
#include "browser/web_ctrl_interface.h"
#include "launcher_host/launcher_host.h"
#include "platform/browser.h"
#include "platform/dialog.h"
#include "resources/resource_ids.h"
#include "web/js_dispatch.h"

class CWebDlg : public platform::CDialog, public IJSDispatch, public platform::DWebBrowserEvents2 {
 public:
  CWebDlg(LauncherHost& host, platform::CWnd* parent);
  ~CWebDlg() override;

  // The access page's address: the operator host, the fixed path and the launcher's ids.
  std::wstring AccessAddress() const;
  // Loads the access page afresh (the launcher's reload after a game): the access address itself,
  // not whatever the page navigated to since.
  void ReloadAccessPage();
  // The browser (no reference taken; null when none).
  platform::IWebBrowser2* GetBrowser() const { return m_pBrowser.Get(); }

  // Tears the dialog down (the launcher calls it when it closes); the object deletes itself.
  void OnCancel() override;

  // Page commands.
  void ShowBindBtn() override;
  void OpenGame(std::wstring payload) override;
  void ShowIM(std::wstring payload) override;
  void openPay(std::wstring payload) override;

  // Browser events.
  void BeforeNavigate2(platform::IDispatch* disp, platform::VARIANT* url, platform::VARIANT* flags,
                       platform::VARIANT* targetFrame, platform::VARIANT* postData, platform::VARIANT* headers,
                       platform::VARIANT_BOOL* cancel) override;
  void NewWindow3(platform::IDispatch** ppDisp, platform::VARIANT_BOOL* cancel, platform::DWORD flags,
                  platform::BSTR urlContext, platform::BSTR url) override;
  void NavigateComplete2(platform::IDispatch* disp, platform::VARIANT* url) override;
  void TitleChange(platform::BSTR text) override;
  void DocumentComplete(platform::IDispatch* disp, platform::VARIANT* url) override;
  // A top-level page that could not be loaded is replaced by a page of our own with a link that
  // loads the access address again.
  void NavigateError(platform::IDispatch* disp, platform::VARIANT* url, platform::VARIANT* frame,
                     platform::VARIANT* status, platform::VARIANT_BOOL* cancel) override;

  const std::wstring& CurrentUrl() const { return m_strCurrentUrl; }

 protected:
  platform::BOOL OnInitDialog() override;
  platform::BOOL PreTranslateMessage(platform::MSG* msg) override;
  void OnSize(platform::UINT type, int cx, int cy) override;
  // A close request from the desktop (the window manager's Alt+F4) asks to leave the program.
  void OnClose() override;
  void PostNcDestroy() override;

 private:
  void Navigate(const std::wstring& address);

  LauncherHost& m_host;
  platform::ComPtr<CWebCtrlInterFace> m_pSite;
  platform::ComPtr<platform::IWebBrowser2> m_pBrowser;
  CWebBrowser m_wndBrowser;
  platform::RECT m_rcBrowser{};
  std::wstring m_strCurrentUrl;
};
