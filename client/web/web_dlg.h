#pragma once
// The access page dialog: a borderless modeless dialog over the launcher's artwork that shows the
// operator's access page, carries the script bridge, and feeds the launcher with what the page
// decides (game address and server caption, pay address, service request, account-bound flag).
#include <string>

#include "game/web_browser.h"
#include "game/web_ctrl_interface.h"
#include "platform/browser.h"
#include "platform/dialog.h"
#include "web/js_dispatch.h"

constexpr int IDD_WEB_DLG = 102;
constexpr platform::UINT IDC_WEB_BROWSER = 174;

class CWebDlg : public platform::CDialog, public IJSDispatch, public platform::DWebBrowserEvents2 {
 public:
  explicit CWebDlg(platform::CWnd* parent);
  ~CWebDlg() override;

  // The browser, for the launcher's reload after a game (no reference taken; null when none).
  platform::IWebBrowser2* GetBrowser() const { return m_pBrowser; }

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

  const std::wstring& CurrentUrl() const { return m_strCurrentUrl; }

 protected:
  platform::BOOL OnInitDialog() override;
  platform::BOOL PreTranslateMessage(platform::MSG* msg) override;
  void OnSize(platform::UINT type, int cx, int cy) override;
  // A close request from the desktop (the window manager's Alt+F4) asks to leave the program.
  void OnClose() override;
  void PostNcDestroy() override;

 private:
  CWebCtrlInterFace* m_pSite = nullptr;
  platform::IWebBrowser2* m_pBrowser = nullptr;
  CWebBrowser m_wndBrowser;
  platform::RECT m_rcBrowser{};
  std::wstring m_strCurrentUrl;
};
