#pragma once
// The object page script reaches as window.external. Its method names are the ones the layer's
// external script profile lists, in any letter case; a call runs through the control
// (BrowserViewEvents::CallExternal) with the script's values converted to the layer's and the
// result converted back. Include after "win32/win32_sdk.h".
#include <string>
#include <vector>

#include "core/browser_backend.h"
#include "win32/browser/com_object.h"

namespace platform::win32 {

class ExternalDispatch final : public NativeComObject<ExternalDispatch, ::IDispatch> {
 public:
  explicit ExternalDispatch(BrowserViewEvents* events) : events_(events) {}
  // The view is gone: calls fail from now on (the page may still hold this object).
  void Detach() { events_ = nullptr; }

  void* Find(const ::IID& iid) { return iid == ::IID_IDispatch ? static_cast<::IDispatch*>(this) : nullptr; }

  BROWSER_COM_METHOD GetTypeInfoCount(::UINT* count) override;
  BROWSER_COM_METHOD GetTypeInfo(::UINT, ::LCID, ::ITypeInfo** info) override;
  // Names the profile does not list: DISP_E_UNKNOWNNAME. Named arguments are not known either.
  BROWSER_COM_METHOD GetIDsOfNames(const ::IID& riid, ::LPOLESTR* names, ::UINT count, ::LCID lcid, ::DISPID* ids) override;
  // Methods only (a call, not a property read). The page's `this` (a named argument some script
  // engines add) is dropped; other named arguments are refused.
  BROWSER_COM_METHOD Invoke(::DISPID id, const ::IID& riid, ::LCID lcid, ::WORD flags, ::DISPPARAMS* params,
                      ::VARIANT* result, ::EXCEPINFO* excep, ::UINT* argErr) override;

 private:
  ~ExternalDispatch() override = default;

  BrowserViewEvents* events_;
  // Names resolved so far, in the profile's spelling: id N is names_[N - 1].
  std::vector<std::wstring> names_;
};

}  // namespace platform::win32
