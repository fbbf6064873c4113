#pragma once
// Receives the WebBrowser control's events (DWebBrowserEvents2, through its connection point) and
// hands the ones the layer reports to a target, with the control's own parameters taken apart.
// The control's new windows, its error pages and its closing of itself are always refused here:
// the layer's control decides what happens instead. Include after "win32/win32_sdk.h".
#include <string>

#include "win32/browser/com_object.h"

namespace platform::win32 {

// `browser` is the browser the event is about: the control itself for the top-level page, a
// frame's browser otherwise.
class BrowserEventTarget {
 public:
  // False: cancel the navigation.
  virtual bool BeforeNavigate(::IDispatch* browser, const std::wstring& url) = 0;
  virtual void NewWindow(const std::wstring& url, const std::wstring& context) = 0;
  virtual void NavigateComplete(::IDispatch* browser, const std::wstring& url) = 0;
  virtual void DocumentComplete(::IDispatch* browser, const std::wstring& url) = 0;
  virtual void NavigateError(::IDispatch* browser, const std::wstring& url, long status) = 0;
  virtual void TitleChange(const std::wstring& title) = 0;
  virtual void WindowClosing() = 0;

 protected:
  ~BrowserEventTarget() = default;
};

class BrowserEventsSink final : public NativeComObject<BrowserEventsSink, ::IDispatch> {
 public:
  explicit BrowserEventsSink(BrowserEventTarget* target) : target_(target) {}
  // The target is gone: events are still answered (refusals stay refusals) but go nowhere.
  void Detach() { target_ = nullptr; }

  void* Find(const ::IID& iid);

  BROWSER_COM_METHOD GetTypeInfoCount(::UINT* count) override;
  BROWSER_COM_METHOD GetTypeInfo(::UINT, ::LCID, ::ITypeInfo** info) override;
  BROWSER_COM_METHOD GetIDsOfNames(const ::IID&, ::LPOLESTR*, ::UINT, ::LCID, ::DISPID*) override { return E_NOTIMPL; }
  BROWSER_COM_METHOD Invoke(::DISPID id, const ::IID& riid, ::LCID lcid, ::WORD flags, ::DISPPARAMS* params,
                    ::VARIANT* result, ::EXCEPINFO* excep, ::UINT* argErr) override;

 private:
  ~BrowserEventsSink() override = default;

  BrowserEventTarget* target_;
};

}  // namespace platform::win32
