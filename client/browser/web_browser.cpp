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

ComPtr<IWebBrowser2> QueryWebBrowser(IUnknown* control) { return QueryAs<IWebBrowser2>(control, IID_IWebBrowser2); }
