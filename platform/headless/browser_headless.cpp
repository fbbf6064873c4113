// The scriptable browser stand-in.
#include "headless/browser_headless.h"

#include "platform/text_case.h"

namespace platform::headless {

namespace {

// Counts calls to the engine's ClearCache, read back by CacheClears; like the three containers
// below, it is shared by every HeadlessBrowser in the process.
int g_cacheClears = 0;
std::wstring g_cacheFolder;
std::vector<std::wstring> g_cookies;
std::vector<std::wstring> g_cacheEntries;

// The text of the document's <title> element, if it has one.
bool TitleOf(const std::wstring& html, std::wstring* title) {
  std::wstring_view text(html);
  size_t open = FindIgnoringCase(text, L"<title");
  if (open == std::wstring::npos) return false;
  size_t start = text.find(L'>', open);
  if (start == std::wstring::npos) return false;
  // end is an offset from start, not from the beginning of html, so start + end is where the
  // closing tag begins.
  size_t end = FindIgnoringCase(text.substr(start), L"</title");
  if (end == std::wstring::npos) return false;
  *title = html.substr(start + 1, end - 1);
  return true;
}

class HeadlessBrowserBackend final : public BrowserBackend {
 public:
  std::unique_ptr<BrowserView> CreateView(HWND host, BrowserViewEvents& events) override {
    return std::make_unique<HeadlessBrowser>(host, events);
  }
  // Runs synchronously and always reports success; only the cache entries go, and the stored
  // cookies stay.
  void ClearCache(std::function<void(bool ok)> done) override {
    ++g_cacheClears;
    g_cacheEntries.clear();  // cookies are not cache
    if (done) done(true);
  }
  std::wstring CacheFolder() override { return g_cacheFolder; }
};

}  // namespace

// pendingUrl_ is cleared before any event is raised. A Navigate or Refresh that the host makes
// from inside a handler therefore stays pending instead of being wiped by this load.
bool HeadlessBrowser::Load(const std::wstring& url, const std::wstring& html, DocumentKind kind) {
  pendingUrl_.clear();
  if (!events_.OnBeforeNavigate(url)) return false;
  current_ = url;
  events_.OnNavigateComplete(url);
  std::wstring title;
  if (kind == DocumentKind::Html && TitleOf(html, &title)) events_.OnTitleChange(title);
  events_.OnDocumentComplete(url, kind);
  return true;
}

// A silent browser records nothing and returns with shown left false; otherwise the message is
// recorded and the answer is always OK.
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

// The address is copied because Load clears pendingUrl_; a reference to it would be empty by the
// time Load uses it.
bool HeadlessBrowser::FinishNavigation(const std::wstring& html) {
  if (pendingUrl_.empty()) return false;
  std::wstring url = pendingUrl_;
  return Load(url, html, DocumentKind::Html);
}

// The pending address is cleared before BeforeNavigate2 is raised, so a cancelled navigation is
// also dropped, not left pending.
bool HeadlessBrowser::FailNavigation(int status) {
  if (pendingUrl_.empty()) return false;
  std::wstring url = pendingUrl_;
  pendingUrl_.clear();
  if (!events_.OnBeforeNavigate(url)) return false;
  // The host may start another load from here; that one stays pending.
  events_.OnNavigateError(url, status);
  events_.OnDocumentComplete(url, DocumentKind::None);
  return true;
}

// An in-place link is an ordinary load with the default empty page; a new-window request is
// recorded only when the host allows it.
bool HeadlessBrowser::ClickLink(const std::wstring& url, LinkTarget target) {
  if (target == LinkTarget::SamePage) return LoadPage(url);
  if (!events_.OnNewWindow(url, current_)) return false;
  opened_.push_back(url);
  return true;
}

ExternalResult HeadlessBrowser::CallExternal(const std::wstring& method, const std::vector<std::wstring>& args) {
  std::vector<VARIANT> values;
  for (const auto& a : args) values.push_back(BstrVariant(a));
  return CallExternalValues(method, std::move(values));
}

// Takes the argument VARIANTs by value and clears each of them, along with the result, after the
// host's call; the page-side result text is extracted first.
ExternalResult HeadlessBrowser::CallExternalValues(const std::wstring& method, std::vector<VARIANT> args) {
  ExternalResult out;
  VARIANT result;
  out.hr = events_.CallExternal(method, args, &result);
  out.vt = result.vt;
  VariantText(&result, &out.text);
  VariantClear(&result);
  for (auto& a : args) VariantClear(&a);
  return out;
}

// Looks first for a control in hwnd itself, then for one in any direct child of hwnd; deeper
// descendants are not searched.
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
void SetBrowserCacheFolder(const std::wstring& folder) { g_cacheFolder = folder; }
void StoreCookie(const std::wstring& cookie) { g_cookies.push_back(cookie); }
void StoreCacheEntry(const std::wstring& url) { g_cacheEntries.push_back(url); }
const std::vector<std::wstring>& Cookies() { return g_cookies; }
const std::vector<std::wstring>& CacheEntries() { return g_cacheEntries; }
void ForgetBrowserData() {
  g_cookies.clear();
  g_cacheEntries.clear();
}

}  // namespace platform::headless
