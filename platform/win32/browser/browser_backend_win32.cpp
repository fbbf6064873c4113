// The Windows browser engine: WebBrowser control views and the Internet cache.
#include "core/browser_backend.h"
#include "platform/window.h"
#include "win32/win32_sdk.h"
#include <ole2.h>

#include <thread>
#include <utility>

#include "win32/browser/browser_features.h"
#include "win32/browser/browser_view_win32.h"
#include "win32/browser/install_browser.h"
#include "win32/browser/url_cache.h"

namespace platform::win32 {

namespace {

class Win32BrowserBackend final : public BrowserBackend {
 public:
  std::unique_ptr<BrowserView> CreateView(HWND host, BrowserViewEvents& events) override {
    // The system reads the features when the process's first control starts.
    if (!featuresSet_) {
      featuresSet_ = true;
      SetBrowserFeaturesForThisProgram();
    }
    if (!StartOle()) return nullptr;
    return Win32BrowserView::Create(host, events);
  }

  // The cache is emptied on a worker; `done` runs on the UI thread with the next turn of its loop.
  void ClearCache(std::function<void(bool ok)> done) override {
    std::thread([done = std::move(done)]() mutable {
      const bool ok = DeleteUrlCacheEntries();
      RunOnUiThread([done = std::move(done), ok] {
        if (done) done(ok);
      });
    }).detach();
  }

  std::wstring CacheFolder() override { return InternetCacheFolder(); }

 private:
  // OLE on the UI thread, once (the control needs a single-threaded apartment).
  bool StartOle() {
    if (!oleTried_) {
      oleTried_ = true;
      oleStarted_ = SUCCEEDED(::OleInitialize(nullptr));
    }
    return oleStarted_;
  }

  bool featuresSet_ = false;
  bool oleTried_ = false;
  bool oleStarted_ = false;
};

}  // namespace

}  // namespace platform::win32

void InstallWin32BrowserBackend() {
  platform::SetBrowserBackend(std::make_unique<platform::win32::Win32BrowserBackend>());
}
