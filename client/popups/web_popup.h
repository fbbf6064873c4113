#pragma once
// The frame every web pop-up of the game window shares: a borderless tool window inside the game
// window that holds nothing but a browser with the script bridge. It stays hidden until its page
// has loaded (a page that fails to load closes it, where the pop-up says how), swallows Escape,
// turns Alt+F4 into the launcher's exit question and hands other keys to the browser. Its owner
// (the game window) creates it, and closes and deletes it when the page asks to be closed.
#include <memory>
#include <string>

#include "browser/web_browser.h"
#include "browser/web_ctrl_config.h"
#include "browser/web_ctrl_interface.h"
#include "launcher_host/launcher_host.h"
#include "platform/browser.h"
#include "platform/window.h"
#include "web/js_dispatch.h"

class CWebPopup : public platform::CWnd, public IJSDispatch, public platform::DWebBrowserEvents2 {
 public:
  ~CWebPopup() override;

  // Creates the window inside `parent` (hidden), places it, creates its browser and starts
  // loading PageAddress(). False when the window or its browser could not be made.
  bool Create();

  int Width() const { return m_nWidth; }
  int Height() const { return m_nHeight; }
  platform::IWebBrowser2* GetBrowser() const { return m_pBrowser.Get(); }

  // Browser events every pop-up handles alike.
  void DocumentComplete(platform::IDispatch* disp, platform::VARIANT* url) override;
  void TitleChange(platform::BSTR text) override;
  // A failed load of the page itself (not of one of its frames) calls PageFailed.
  void NavigateError(platform::IDispatch* disp, platform::VARIANT* url, platform::VARIANT* frame,
                     platform::VARIANT* status, platform::VARIANT_BOOL* cancel) override;

 protected:
  CWebPopup(LauncherHost& host, platform::CWnd* parent, const WebCtrlConfig& browser, int width, int height);

  // Where the pop-up goes for a game window of gameWidth x gameHeight, in its coordinates.
  virtual platform::POINT Position(int gameWidth, int gameHeight) const = 0;
  // The page the pop-up shows (taken once, at creation).
  virtual std::wstring PageAddress() const = 0;
  // Where the browser goes in the pop-up's client area: all of it unless the pop-up draws
  // something of its own around the page.
  virtual platform::RECT BrowserRect() const { return platform::RECT{0, 0, m_nWidth, m_nHeight}; }
  // The page could not be loaded: a pop-up that would stay hidden for good asks to be closed
  // here, so that its command opens a fresh one. Nothing by default.
  virtual void PageFailed() {}
  // Offers a message to the browser as a keyboard accelerator: a key offered here reaches the
  // page even when the pop-up keeps it from its own handling.
  void OfferToBrowser(platform::MSG* msg);

  int OnCreate() override;
  void OnDestroy() override;
  platform::BOOL PreTranslateMessage(platform::MSG* msg) override;

  LauncherHost& m_host;
  platform::CWnd* m_pParent;

 private:
  int m_nWidth;
  int m_nHeight;
  WebCtrlConfig m_config;
  CWebBrowser m_wndBrowser;
  platform::ComPtr<CWebCtrlInterFace> m_pSite;
  platform::ComPtr<platform::IWebBrowser2> m_pBrowser;
};
