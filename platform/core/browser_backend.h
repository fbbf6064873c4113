#pragma once
// The seam between the browser control (shared) and a browser engine (one per backend). The
// control keeps the automation interface, the client site, the events and the questions a document
// host asks its site; an engine only loads pages and reports what happens in them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/browser.h"

namespace platform {

enum class DocumentKind { None, Html, Other };

// What an engine reports to, and asks of, the control that owns it. UI thread only.
class BrowserViewEvents {
 public:
  virtual ~BrowserViewEvents() = default;
  // A navigation of the page or of a frame is about to start. False: the host cancelled it.
  virtual bool OnBeforeNavigate(const std::wstring& url) = 0;
  // The page asks for a new window. False: the host cancelled it (no window opens).
  virtual bool OnNewWindow(const std::wstring& url, const std::wstring& context) = 0;
  virtual void OnNavigateComplete(const std::wstring& url) = 0;
  virtual void OnDocumentComplete(const std::wstring& url, DocumentKind kind) = 0;
  // The top-level page could not be loaded (not when stopped or replaced by a newer navigation).
  virtual void OnNavigateError(const std::wstring& url, int status) = 0;
  virtual void OnTitleChange(const std::wstring& title) = 0;
  // Page script asked to close the window. False: the host cancelled it.
  virtual bool OnWindowClosing() = 0;

  // The document host's questions, asked of the installed client site.
  // True when a context menu may be shown (the site did not claim it).
  virtual bool ContextMenuAllowed() = 0;
  // The DOCHOSTUIFLAG_* flags of the site's host information (0 without a UI handler).
  virtual DWORD HostFlags() = 0;
  // Whether the page has a usable external object.
  virtual bool HasExternal() = 0;
  // Whether the host made the browser silent: the page's own dialogs (alert, confirm, prompt,
  // leave page) are then never shown and answer as SuppressedAnswer says.
  virtual bool Silent() = 0;
  // Calls window.external.<name>(args...) as page script does: GetIDsOfNames, then Invoke with
  // the arguments last-first. `result` receives the call's result (VT_EMPTY when none).
  virtual HRESULT CallExternal(const std::wstring& name, std::vector<VARIANT>& args, VARIANT* result) = 0;
};

// One browser engine view inside a host window.
class BrowserView {
 public:
  virtual ~BrowserView() = default;
  virtual void Navigate(const std::wstring& url) = 0;
  // Loads the current document again; reported like any navigation (BeforeNavigate2 with the
  // document's address, NavigateComplete2, DocumentComplete).
  virtual void Refresh() = 0;
  virtual void Stop() = 0;
  // The host's site may have changed: take its flags again (scroll bars, external object).
  virtual void SiteChanged() {}
};

class BrowserBackend {
 public:
  virtual ~BrowserBackend() = default;
  // A view filling window `host`; null when none can be made.
  virtual std::unique_ptr<BrowserView> CreateView(HWND host, BrowserViewEvents& events) = 0;
  virtual void ClearCache(std::function<void(bool ok)> done) = 0;
  // The folder where the engine keeps its cache files (not created here; empty when none).
  virtual std::wstring CacheFolder() = 0;
};

// Installs the browser engine for the process (backends call this when they are installed).
void SetBrowserBackend(std::unique_ptr<BrowserBackend> backend);
BrowserBackend* GetBrowserBackend();

// The control living in window hwnd (for backends and their test drivers); null when none.
class BrowserControl;
BrowserControl* FindBrowserControl(HWND hwnd);
std::vector<HWND> BrowserControlWindows();
BrowserView* ControlView(BrowserControl* control);

}  // namespace platform
