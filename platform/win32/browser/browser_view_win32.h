#pragma once
// The WebBrowser control as the engine of one layer browser control: created through COM inside
// the host window's native window, in-place active, filling the host's client area and following
// its size (the host's native window is subclassed for WM_SIZE), with its events and its document
// host questions going to the layer's control. Include after "win32/win32_sdk.h".
#include <exdisp.h>

#include <memory>
#include <string>
#include <vector>

#include "core/browser_backend.h"
#include "win32/browser/browser_events_sink.h"
#include "win32/browser/com_object.h"
#include "win32/browser/host_site.h"

namespace platform::win32 {

class Win32BrowserView final : public BrowserView, private BrowserEventTarget {
 public:
  // Null when the host has no native window or the control cannot be created or activated.
  static std::unique_ptr<Win32BrowserView> Create(HWND host, BrowserViewEvents& events);
  ~Win32BrowserView() override;

  void Navigate(const std::wstring& url) override;
  // Loads the current address again as a navigation of its own (the control's own reload reports
  // no navigation events), fetched afresh rather than from the cache.
  void Refresh() override;
  void Stop() override;
  void SiteChanged() override;

  // The control's own window inside the host (null before activation).
  ::HWND ControlWindow() const { return controlWindow_; }
  // Hands a key message to the control's own key handling; true when it took the key.
  bool OfferKey(::MSG* msg);
  // The views that exist now, oldest first.
  static const std::vector<Win32BrowserView*>& LiveViews();

  // For tests: the control, the site it was given and the receiver of its events.
  ::IWebBrowser2* Browser() const { return browser_.Get(); }
  HostSite* Site() const { return site_.Get(); }
  BrowserEventsSink* EventsSink() const { return sink_.Get(); }
  ::HWND NativeHost() const { return native_; }

 private:
  Win32BrowserView(HWND host, ::HWND native, BrowserViewEvents& events);
  bool Start();
  void ApplySilent();
  void FitToHost();
  bool IsTopLevel(::IDispatch* browser) const;
  static ::LRESULT CALLBACK HostProc(::HWND hwnd, ::UINT msg, ::WPARAM wParam, ::LPARAM lParam, ::UINT_PTR id,
                                   ::DWORD_PTR data);

  // BrowserEventTarget
  bool BeforeNavigate(::IDispatch* browser, const std::wstring& url) override;
  void NewWindow(const std::wstring& url, const std::wstring& context) override;
  void NavigateComplete(::IDispatch* browser, const std::wstring& url) override;
  void DocumentComplete(::IDispatch* browser, const std::wstring& url) override;
  void NavigateError(::IDispatch* browser, const std::wstring& url, long status) override;
  void TitleChange(const std::wstring& title) override;
  void WindowClosing() override;

  HWND host_;
  ::HWND native_;
  BrowserViewEvents& events_;
  Ref<HostSite> site_;
  Ref<BrowserEventsSink> sink_;
  Ref<::IOleObject> ole_;
  Ref<::IWebBrowser2> browser_;
  Ref<::IUnknown> identity_;  // the control's IUnknown, to tell its own events from its frames'
  Ref<::IConnectionPoint> events_point_;
  ::DWORD cookie_ = 0;
  ::HWND controlWindow_ = nullptr;
  bool subclassed_ = false;
  bool stopped_ = false;  // the host stopped loading: a failure now is no error
  bool failed_ = false;   // the top-level load failed: its completion has no document
};

}  // namespace platform::win32
