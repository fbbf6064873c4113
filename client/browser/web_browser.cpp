/*
 * Thin wrappers over the platform's browser-control helpers: the control is created in place of an
 * ordinary window and destroyed along with it, its automation interface is queried, and it is sent
 * to an address.
 */
#include "web_browser.h"

using namespace platform;

bool CWebBrowser::Create(const std::wstring& name, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                         DWebBrowserEvents2* sink) {
  return CreateBrowserControl(this, name, style, rect, parent, id, sink);
}

IUnknown* CWebBrowser::GetControlUnknown() const { return platform::GetControlUnknown(this); }

void CWebBrowser::OnDestroy() {
  // The control is taken down first, while m_hWnd still names the window, and the base handling
  // runs after it.
  DestroyBrowserControl(m_hWnd);
  CWnd::OnDestroy();
}

ComPtr<IWebBrowser2> QueryWebBrowser(IUnknown* control) { return QueryAs<IWebBrowser2>(control, IID_IWebBrowser2); }

void NavigateTo(IWebBrowser2* browser, const std::wstring& address) {
  // A null browser makes this do nothing.
  if (!browser) return;
  VARIANT url = BstrVariant(address);
  VARIANT flags;
  flags.vt = VT_I4;
  flags.lVal = 0;
  VARIANT target;
  // A null BSTR in target and headers stands for no frame name and no extra headers, and a flags
  // value of 0 asks for no navigation options.
  target.vt = VT_BSTR;
  target.bstrVal = nullptr;
  VARIANT postData;
  VARIANT headers;
  headers.vt = VT_BSTR;
  headers.bstrVal = nullptr;
  browser->Navigate2(&url, &flags, &target, &postData, &headers);
  for (VARIANT* v : {&url, &flags, &target, &postData, &headers}) VariantClear(v);
}
