#pragma once
// A web window's browser as the windows make it, with the WebBrowser control as its engine: the
// layer's windows in memory, the control inside one real window, the product's site object and
// script bridge. Include "product_headers.h" first, then "win32/win32_sdk.h", then this.
#include "product_headers.h"
#include "win32/win32_sdk.h"
#include <exdisp.h>
#include <mshtmhst.h>

#include "native_window_stand_in.h"
#include "win32/browser/browser_view_win32.h"
#include "win32/browser/com_object.h"
#include "win32/browser/install_browser.h"

namespace browser_test {

// The layer's events as a web window receives them; cancels what it is told to.
class EventLog : public platform::DWebBrowserEvents2 {
 public:
  std::vector<std::wstring> events;
  bool cancelNavigation = false;
  bool cancelNewWindow = true;
  bool cancelClosing = true;
  void TitleChange(platform::BSTR text) override { events.push_back(L"TitleChange " + platform::BstrText(text)); }
  void BeforeNavigate2(platform::IDispatch*, platform::VARIANT* url, platform::VARIANT*, platform::VARIANT*,
                       platform::VARIANT*, platform::VARIANT*, platform::VARIANT_BOOL* cancel) override {
    events.push_back(L"BeforeNavigate2 " + platform::BstrText(url->bstrVal));
    if (cancelNavigation) *cancel = VARIANT_TRUE;
  }
  void NavigateComplete2(platform::IDispatch*, platform::VARIANT* url) override {
    events.push_back(L"NavigateComplete2 " + platform::BstrText(url->bstrVal));
  }
  void DocumentComplete(platform::IDispatch*, platform::VARIANT* url) override {
    events.push_back(L"DocumentComplete " + platform::BstrText(url->bstrVal));
  }
  void NavigateError(platform::IDispatch*, platform::VARIANT* url, platform::VARIANT*, platform::VARIANT* status,
                     platform::VARIANT_BOOL*) override {
    events.push_back(L"NavigateError " + platform::BstrText(url->bstrVal) + L" " + std::to_wstring(status->lVal));
  }
  void NewWindow3(platform::IDispatch**, platform::VARIANT_BOOL* cancel, platform::DWORD, platform::BSTR context,
                  platform::BSTR url) override {
    events.push_back(L"NewWindow3 " + platform::BstrText(url) + L" from " + platform::BstrText(context));
    if (cancelNewWindow) *cancel = VARIANT_TRUE;
  }
  void WindowClosing(platform::VARIANT_BOOL, platform::VARIANT_BOOL* cancel) override {
    events.push_back(L"WindowClosing");
    if (cancelClosing) *cancel = VARIANT_TRUE;
  }
};

// The page commands the bridge ran.
class CommandLog : public IJSDispatch {
 public:
  std::vector<std::wstring> calls;
  void OpenGame(std::wstring p) override { calls.push_back(L"OpenGame " + p); }
  void ShowIM(std::wstring p) override { calls.push_back(L"ShowIM " + p); }
  void openPay(std::wstring p) override { calls.push_back(L"openPay " + p); }
  void API_close() override { calls.push_back(L"API_close"); }
};

struct WebBrowserFixture : ::testing::Test {
  static constexpr int kWidth = 550;
  static constexpr int kHeight = 354;
  platform::CWnd parent;
  CWebBrowser browser;
  EventLog events;
  CommandLog commands;
  CWebCtrlInterFace* site = nullptr;

  void SetUp() override {
    platform::headless::Install();
    InstallWin32BrowserBackend();
    ASSERT_NE(CreateNativeHost(kWidth, kHeight), nullptr);
    ASSERT_TRUE(parent.CreateEx(0, L"host", WS_POPUP | WS_VISIBLE,
                                platform::RECT{100, 100, 100 + kWidth, 100 + kHeight}, nullptr));
  }

  // Creates the control and installs the window kind's site, as the windows do.
  void CreateBrowser(const WebCtrlConfig& config, bool installSite = true) {
    std::unique_ptr<platform::IDispatch> bridge;
    if (config.hasExternal) bridge = std::make_unique<CJSDispatch>(&commands);
    site = CreateWebCtrlSite(config, std::move(bridge));
    ASSERT_TRUE(browser.Create(L"", WS_CHILD | WS_VISIBLE, platform::RECT{0, 0, kWidth, kHeight},
                               &parent, config.controlId, &events));
    if (installSite) InstallWebCtrlSite(browser.GetControlUnknown(), site);
  }

  // The engine's view behind the control.
  platform::win32::Win32BrowserView* View() {
    return dynamic_cast<platform::win32::Win32BrowserView*>(
        platform::ControlView(platform::FindBrowserControl(browser.m_hWnd)));
  }

  // The document host's side of the control's client site, as the engine asks it.
  platform::win32::Ref<::IDocHostUIHandler> UiHandler() {
    platform::win32::Ref<::IDocHostUIHandler> handler;
    auto* view = View();
    if (!view) return handler;
    auto ole = platform::win32::Query<::IOleObject>(view->Browser(), ::IID_IOleObject);
    platform::win32::Ref<::IOleClientSite> clientSite;
    if (ole && SUCCEEDED(ole->GetClientSite(clientSite.Put())) && clientSite)
      handler = platform::win32::Query<::IDocHostUIHandler>(clientSite.Get(), ::IID_IDocHostUIHandler);
    return handler;
  }

  // The layer's automation interface of the control.
  platform::ComPtr<platform::IWebBrowser2> Automation() { return QueryWebBrowser(browser.GetControlUnknown()); }

  void TearDown() override {
    if (browser.m_hWnd) browser.DestroyWindow();
    if (site) site->Release();
    site = nullptr;
    if (parent.m_hWnd) parent.DestroyWindow();
    DestroyNativeHost();
    platform::SetBrowserBackend(nullptr);
  }
};

}  // namespace browser_test
