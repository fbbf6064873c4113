// window.external for pages in the WebBrowser control.
#include "core/browser_backend.h"
#include "platform/browser.h"
#include "platform/text_case.h"
#include "win32/win32_sdk.h"
#include <oleauto.h>

#include <string>
#include <vector>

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
  if (!names[0]) return E_NOTIMPL;
  const std::vector<std::wstring> methods = GetExternalScriptProfile().methods;
  for (std::size_t i = 0; i < methods.size(); ++i) {
    if (EqualsIgnoringCase(std::wstring_view(names[0]), std::wstring_view(methods[i]))) {
      ids[0] = kFirstExternalId + static_cast<::DISPID>(i);
      return S_OK;
    }
  }
  return E_NOTIMPL;
}

BROWSER_COM_METHOD ExternalDispatch::Invoke(::DISPID id, const ::IID&, ::LCID, ::WORD, ::DISPPARAMS* params,
                                      ::VARIANT* result, ::EXCEPINFO*, ::UINT*) {
  // The profile's spelling of the name: the call may end the view (the page closes its window),
  // and nothing of this object's is used after it.
  const std::vector<std::wstring> methods = GetExternalScriptProfile().methods;
  if (id < kFirstExternalId || static_cast<std::size_t>(id - kFirstExternalId) >= methods.size()) return E_NOTIMPL;
  const std::wstring name = methods[static_cast<std::size_t>(id - kFirstExternalId)];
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
      hr = DISP_E_TYPEMISMATCH;
      break;
    }
    args.push_back(value);
  }
  platform::VARIANT answer;
  if (SUCCEEDED(hr)) hr = events_->CallExternal(name, args, &answer);
  if (result) {
    ::VariantInit(result);
    if (SUCCEEDED(hr) && !ToSystemVariant(answer, result)) hr = DISP_E_TYPEMISMATCH;
  }
  VariantClear(&answer);
  for (auto& a : args) VariantClear(&a);
  return static_cast<::HRESULT>(hr);
}

}  // namespace platform::win32
