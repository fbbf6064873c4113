// The scriptable browser stand-in.
#include "headless/browser_headless.h"

#include <cwctype>

namespace platform::headless {

namespace {

int g_cacheClears = 0;

// The text of the document's <title> element, if it has one.
bool TitleOf(const std::wstring& html, std::wstring* title) {
  std::wstring lower = html;
  for (auto& c : lower) c = static_cast<wchar_t>(std::towlower(c));
  size_t open = lower.find(L"<title");
  if (open == std::wstring::npos) return false;
  size_t start = lower.find(L'>', open);
  if (start == std::wstring::npos) return false;
  size_t end = lower.find(L"</title", start);
  if (end == std::wstring::npos) return false;
  *title = html.substr(start + 1, end - start - 1);
  return true;
}

class HeadlessBrowserBackend final : public BrowserBackend {
 public:
  std::unique_ptr<BrowserView> CreateView(HWND host, BrowserViewEvents& events) override {
    return std::make_unique<HeadlessBrowser>(host, events);
  }
  void ClearCache(std::function<void(bool ok)> done) override {
    ++g_cacheClears;
    if (done) done(true);
  }
};

}  // namespace

bool HeadlessBrowser::Load(const std::wstring& url, const std::wstring& html, DocumentKind kind) {
  pending_ = false;
  if (!events_.OnBeforeNavigate(url)) return false;
  current_ = url;
  events_.OnNavigateComplete(url);
  std::wstring title;
  if (kind == DocumentKind::Html && TitleOf(html, &title)) events_.OnTitleChange(title);
  events_.OnDocumentComplete(url, kind);
  return true;
}

HeadlessBrowser::ScriptDialogOutcome HeadlessBrowser::ScriptDialog(ScriptDialogKind kind, const std::wstring& message,
                                                                   const std::wstring& defaultText) {
  ScriptDialogOutcome out;
  if (events_.Silent()) {
    out.answer = SuppressedAnswer(kind);
    return out;
  }
  out.shown = true;
  shownDialogs_.push_back(message);
  out.answer.confirmed = true;
  if (kind == ScriptDialogKind::Prompt) {
    out.answer.hasText = true;
    out.answer.text = defaultText;
  }
  return out;
}

bool HeadlessBrowser::LoadPage(const std::wstring& url, const std::wstring& html) {
  return Load(url, html, DocumentKind::Html);
}

bool HeadlessBrowser::LoadOtherDocument(const std::wstring& url) {
  return Load(url, L"", DocumentKind::Other);
}

bool HeadlessBrowser::FinishNavigation(const std::wstring& html) {
  if (!pending_ || navigations_.empty()) return false;
  return Load(navigations_.back(), html, DocumentKind::Html);
}

bool HeadlessBrowser::ClickLink(const std::wstring& url, bool newWindow) {
  if (!newWindow) return LoadPage(url);
  if (!events_.OnNewWindow(url, current_)) return false;
  opened_.push_back(url);
  return true;
}

ExternalResult HeadlessBrowser::CallExternal(const std::wstring& method, const std::vector<std::wstring>& args) {
  std::vector<VARIANT> values;
  for (const auto& a : args) values.push_back(BstrVariant(a));
  return CallExternalValues(method, std::move(values));
}

ExternalResult HeadlessBrowser::CallExternalValues(const std::wstring& method, std::vector<VARIANT> args) {
  ExternalResult out;
  VARIANT result;
  out.hr = events_.CallExternal(method, args, &result);
  out.vt = result.vt;
  if (result.vt == VT_BSTR) out.text = BstrText(result.bstrVal);
  VariantClear(&result);
  for (auto& a : args) VariantClear(&a);
  return out;
}

HeadlessBrowser* Browser(HWND hwnd) {
  if (!hwnd) return nullptr;
  if (auto* b = dynamic_cast<HeadlessBrowser*>(ControlView(FindBrowserControl(hwnd)))) return b;
  for (HWND child : BrowserControlWindows()) {
    CWnd* wnd = CWnd::FromHandle(child);
    CWnd* parent = wnd ? wnd->CWnd::GetParent() : nullptr;
    if (parent && parent->m_hWnd == hwnd)
      if (auto* b = dynamic_cast<HeadlessBrowser*>(ControlView(FindBrowserControl(child)))) return b;
  }
  return nullptr;
}

void InstallBrowserBackend() { SetBrowserBackend(std::make_unique<HeadlessBrowserBackend>()); }

int CacheClears() { return g_cacheClears; }

}  // namespace platform::headless
