#pragma once
// The control host window: a child window that is the WebBrowser control.
#include <string>

#include "platform/browser.h"
#include "platform/window.h"

class CWebBrowser : public platform::CWnd {
 public:
  // Creates the WebBrowser control (instead of an ordinary window) with the given window name,
  // style, rectangle in the parent's client coordinates, parent and control id; its events go to
  // `sink`. False when the control could not be created.
  virtual bool Create(const std::wstring& name, platform::DWORD style, const platform::RECT& rect,
                      platform::CWnd* parent, platform::UINT id, platform::DWebBrowserEvents2* sink);
  // The control's IUnknown, without a reference (null before creation or after destruction).
  platform::IUnknown* GetControlUnknown() const;

 protected:
  // The control goes with its window.
  void OnDestroy() override;
};

// The control's automation interface; empty when unavailable.
platform::ComPtr<platform::IWebBrowser2> QueryWebBrowser(platform::IUnknown* control);

// Navigates the control to `address` (Navigate2 with no flags, target, post data or headers).
void NavigateTo(platform::IWebBrowser2* browser, const std::wstring& address);

// Takes a web window's control down when the window closes: its site is released, the control is
// stopped and quit, and the control's window destroyed.
template <typename Site>
void ShutDownBrowser(platform::ComPtr<Site>& site, platform::ComPtr<platform::IWebBrowser2>& browser,
                     CWebBrowser& window) {
  site.Reset();
  if (browser) {
    browser->Stop();
    browser->Quit();
    browser.Reset();
    platform::CoFreeUnusedLibraries();
  }
  if (window.GetSafeHwnd()) window.DestroyWindow();
}
