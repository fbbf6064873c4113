#pragma once
// The scriptable browser stand-in for tests. It loads no pages: a test says what happens in the
// page (a page loads, a link is clicked, script calls window.external, the user right-clicks) and
// the stand-in reports it to the control exactly as an engine would, so the control fires its
// events and asks the installed client site as a real document host does.
#include <string>
#include <vector>

#include "core/browser_backend.h"
#include "core/script_dialog.h"

namespace platform::headless {

// The result of a script call of window.external: the HRESULT of GetIDsOfNames or Invoke, and the
// value handed back to the page.
struct ExternalResult {
  HRESULT hr = S_OK;
  VARTYPE vt = VT_EMPTY;
  std::wstring text;  // when vt is VT_BSTR
};

// Where a clicked link opens.
enum class LinkTarget { SamePage, NewWindow };

class HeadlessBrowser final : public BrowserView {
 public:
  HeadlessBrowser(HWND host, BrowserViewEvents& events) : host_(host), events_(events) {}

  // ---- What the product asked of the engine ----
  const std::vector<std::wstring>& Navigations() const { return navigations_; }
  int Refreshes() const { return refreshes_; }
  int Stops() const { return stops_; }
  HWND Host() const { return host_; }
  // The address of the document shown now (empty before the first load).
  const std::wstring& CurrentUrl() const { return current_; }
  // Addresses of new-window requests that the host let through.
  const std::vector<std::wstring>& OpenedWindows() const { return opened_; }

  // ---- Driving the page ----
  // A navigation of the page to `url` whose document is `html`: BeforeNavigate2 (the host may
  // cancel: false is returned and nothing else happens), NavigateComplete2, TitleChange when the
  // document has a <title>, DocumentComplete.
  bool LoadPage(const std::wstring& url, const std::wstring& html = L"<html><body></body></html>");
  // The same with a document that is not HTML (an image, a text file).
  bool LoadOtherDocument(const std::wstring& url);
  // Completes the pending load (the product's latest Navigate/Navigate2, or a reload of the
  // current document) with `html`; false when none is pending or the host cancelled it.
  bool FinishNavigation(const std::wstring& html = L"<html><body></body></html>");
  // The pending load fails with `status` (an engine error number or an HTTP status), as a real
  // engine reports it: BeforeNavigate2, NavigateError, then DocumentComplete with no document.
  // False when none is pending or the host cancelled the navigation.
  bool FailNavigation(int status);
  // The address the pending load will load (empty when none is pending).
  const std::wstring& PendingUrl() const { return pendingUrl_; }
  // The user clicks a link: in place (a navigation, loaded with an empty page) or asking for a
  // new window. True when it went ahead (not cancelled).
  bool ClickLink(const std::wstring& url, LinkTarget target);
  // Page script calls window.external.<method>(args...) with string arguments, or with any values.
  ExternalResult CallExternal(const std::wstring& method, const std::vector<std::wstring>& args);
  ExternalResult CallExternalValues(const std::wstring& method, std::vector<VARIANT> args);
  // Whether page script sees an external object at all.
  bool HasExternal() { return events_.HasExternal(); }
  // A right click in the page: true when a context menu shows.
  bool RightClick() { return events_.ContextMenuAllowed(); }
  // Whether the page's document shows scroll bars (the host flags allow them).
  bool ScrollBarsShown() { return (events_.HostFlags() & DOCHOSTUIFLAG_SCROLL_NO) == 0; }
  // Page script calls window.close(): true when the host let the window close.
  bool ScriptClose() { return events_.OnWindowClosing(); }
  // Page script opens one of its own dialogs (alert, confirm, prompt, or the leave-page question
  // of a navigation). A silent browser shows none and answers as suppressed; otherwise the dialog
  // is shown (see ShownDialogs) and the user answers OK, keeping a prompt's default text.
  struct ScriptDialogOutcome {
    bool shown = false;
    ScriptDialogAnswer answer;
  };
  ScriptDialogOutcome ScriptDialog(ScriptDialogKind kind, const std::wstring& message,
                                   const std::wstring& defaultText = L"");
  // The messages of the dialogs shown so far.
  const std::vector<std::wstring>& ShownDialogs() const { return shownDialogs_; }

  // ---- BrowserView ----
  void Navigate(const std::wstring& url) override {
    navigations_.push_back(url);
    pendingUrl_ = url;
  }
  // A reload is a load of the current document like any other: it waits for FinishNavigation and
  // is reported with the same events.
  void Refresh() override {
    ++refreshes_;
    if (!current_.empty()) pendingUrl_ = current_;
  }
  void Stop() override {
    ++stops_;
    pendingUrl_.clear();
  }

 private:
  bool Load(const std::wstring& url, const std::wstring& html, DocumentKind kind);

  HWND host_;
  BrowserViewEvents& events_;
  std::vector<std::wstring> navigations_;
  std::vector<std::wstring> opened_;
  std::vector<std::wstring> shownDialogs_;
  std::wstring current_;
  std::wstring pendingUrl_;
  int refreshes_ = 0;
  int stops_ = 0;
};

// The stand-in in window `hwnd` (the control's window, or a window that holds one as a direct
// child); null when there is none.
HeadlessBrowser* Browser(HWND hwnd);

// Installs the stand-in as the process's browser engine.
void InstallBrowserBackend();
// How many times the browser cache was cleared.
int CacheClears();
// The browser data the stand-in engine keeps, as a test sets it up (UI thread): the folder it
// names as its cache folder, the cookies, and the cache entries. Clearing the cache empties the
// entries and keeps the cookies.
void SetBrowserCacheFolder(const std::wstring& folder);
void StoreCookie(const std::wstring& cookie);
void StoreCacheEntry(const std::wstring& url);
const std::vector<std::wstring>& Cookies();
const std::vector<std::wstring>& CacheEntries();
void ForgetBrowserData();

}  // namespace platform::headless
