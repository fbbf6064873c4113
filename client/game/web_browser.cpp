/*
 * A thin wrapper over the platform's browser control. It covers creating the control, reaching its
 * IUnknown, and tearing the control down before the base window's own destruction. QueryWebBrowser
 * gives null for a null control or a failed query.
 */
#include "web_browser.h"

using namespace platform;

bool CWebBrowser::Create(const std::wstring& name, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                         DWebBrowserEvents2* sink) {
  return CreateBrowserControl(this, name, style, rect, parent, id, sink);
}

IUnknown* CWebBrowser::GetControlUnknown() const { return platform::GetControlUnknown(this); }

void CWebBrowser::OnDestroy() {
  DestroyBrowserControl(m_hWnd);
  CWnd::OnDestroy();
}

IWebBrowser2* QueryWebBrowser(IUnknown* control) {
  IWebBrowser2* browser = nullptr;
  if (!control || FAILED(control->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser)))) return nullptr;
  return browser;
}
