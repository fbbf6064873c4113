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
