// window.external for pages in the WebBrowser control.
#include "core/browser_backend.h"
#include "platform/browser.h"
#include "platform/text_case.h"
#include "win32/win32_sdk.h"
#include <oleauto.h>

#include "win32/browser/external_dispatch.h"
#include "win32/browser/variant_convert.h"

namespace platform::win32 {

namespace {

// The dispatch id a script engine passes for the call's `this` object.
constexpr ::DISPID kThisArgument = -5;

}  // namespace

BROWSER_COM_METHOD ExternalDispatch::GetTypeInfoCount(::UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

BROWSER_COM_METHOD ExternalDispatch::GetTypeInfo(::UINT, ::LCID, ::ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

BROWSER_COM_METHOD ExternalDispatch::GetIDsOfNames(const ::IID&, ::LPOLESTR* names, ::UINT count, ::LCID, ::DISPID* ids) {
  if (!names || !ids || count == 0) return E_INVALIDARG;
  for (::UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  if (!names[0]) return DISP_E_UNKNOWNNAME;
  const std::wstring_view asked(names[0]);
  std::wstring spelling;
  for (const std::wstring& method : GetExternalScriptProfile().methods) {
    if (EqualsIgnoringCase(asked, std::wstring_view(method))) {
      spelling = method;
      break;
    }
  }
  if (spelling.empty()) return DISP_E_UNKNOWNNAME;
  std::size_t index = 0;
  while (index < names_.size() && names_[index] != spelling) ++index;
  if (index == names_.size()) names_.push_back(spelling);
  ids[0] = static_cast<::DISPID>(index + 1);
  return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

BROWSER_COM_METHOD ExternalDispatch::Invoke(::DISPID id, const ::IID&, ::LCID, ::WORD flags, ::DISPPARAMS* params,
                                      ::VARIANT* result, ::EXCEPINFO*, ::UINT* argErr) {
  if (id < 1 || static_cast<std::size_t>(id) > names_.size()) return DISP_E_MEMBERNOTFOUND;
  if (!(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
  if (!events_) return E_UNEXPECTED;
  const ::UINT argc = params ? params->cArgs : 0;
  const ::UINT named = params ? params->cNamedArgs : 0;
  if (named > argc || (argc && !params->rgvarg)) return E_INVALIDARG;
  for (::UINT i = 0; i < named; ++i) {
    if (!params->rgdispidNamedArgs || params->rgdispidNamedArgs[i] != kThisArgument) return DISP_E_NONAMEDARGS;
  }
  // Positional arguments follow the named ones, last one first: the layer takes them in the
  // page's order.
  std::vector<platform::VARIANT> args;
  args.reserve(argc - named);
  HRESULT hr = S_OK;
  for (::UINT i = argc; i > named; --i) {
    platform::VARIANT value;
    if (!ToLayerVariant(params->rgvarg[i - 1], &value)) {
      if (argErr) *argErr = i - 1;
      hr = DISP_E_TYPEMISMATCH;
      break;
    }
    args.push_back(value);
  }
  platform::VARIANT answer;
  if (SUCCEEDED(hr)) {
    // The call may end the view (the page closes its window): nothing of this object's is used
    // after it but the names, which the object itself keeps.
    const std::wstring name = names_[static_cast<std::size_t>(id) - 1];
    hr = events_->CallExternal(name, args, &answer);
  }
  if (result) {
    ::VariantInit(result);
    if (SUCCEEDED(hr) && !ToSystemVariant(answer, result)) hr = DISP_E_TYPEMISMATCH;
  }
  VariantClear(&answer);
  for (auto& a : args) VariantClear(&a);
  return static_cast<::HRESULT>(hr);
}

}  // namespace platform::win32
