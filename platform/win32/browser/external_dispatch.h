#pragma once
// The object page script reaches as window.external. Its method names are the ones the layer's
// external script profile lists, in any letter case, with the ids kFirstExternalId onwards in the
// profile's order; a call runs through the control (BrowserViewEvents::CallExternal) with the
// script's values converted to the layer's and the result converted back. Reading a method as a
// property is a call like any other: pages get the same answer whichever way their engine asks.
// Include after "win32/win32_sdk.h".
#include <string>

#include "core/browser_backend.h"
#include "win32/browser/com_object.h"

namespace platform::win32 {

// The id of the profile's first method; the next ones follow in the profile's order.
constexpr ::DISPID kFirstExternalId = 1000;

class ExternalDispatch final : public NativeComObject<ExternalDispatch, ::IDispatch> {
 public:
  explicit ExternalDispatch(BrowserViewEvents* events) : events_(events) {}
  // The view is gone: calls fail from now on (the page may still hold this object).
  void Detach() { events_ = nullptr; }

  void* Find(const ::IID& iid) { return iid == ::IID_IDispatch ? static_cast<::IDispatch*>(this) : nullptr; }

  BROWSER_COM_METHOD GetTypeInfoCount(::UINT* count) override;
  BROWSER_COM_METHOD GetTypeInfo(::UINT, ::LCID, ::ITypeInfo** info) override;
  // Only the first name is looked up; one the profile does not list gives E_NOTIMPL. The
  // interface id and the locale are not looked at.
  BROWSER_COM_METHOD GetIDsOfNames(const ::IID& riid, ::LPOLESTR* names, ::UINT count, ::LCID lcid, ::DISPID* ids) override;
  // Any of the profile's ids runs its method, whatever the call flags (a call or a property read)
  // and the interface id; another id gives E_NOTIMPL. The page's `this` (a named argument some
  // script engines add) is dropped; other named arguments are refused.
  BROWSER_COM_METHOD Invoke(::DISPID id, const ::IID& riid, ::LCID lcid, ::WORD flags, ::DISPPARAMS* params,
                      ::VARIANT* result, ::EXCEPINFO* excep, ::UINT* argErr) override;

 private:
  ~ExternalDispatch() override = default;

  BrowserViewEvents* events_;
};

}  // namespace platform::win32
