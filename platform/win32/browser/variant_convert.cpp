// Values between page script and the layer.
#include "platform/com.h"
#include "win32/win32_sdk.h"
#include <oleauto.h>

#include <climits>
#include <vector>

#include "win32/browser/com_object.h"
#include "win32/browser/variant_convert.h"

namespace platform::win32 {

namespace {

// A script object as the layer sees it: its calls go to the script's object, values converted
// both ways. UI thread only, like the page it came from.
class ScriptObject final : public platform::ComObject<ScriptObject, ComLifetime::DeleteOnLastRelease, platform::IDispatch> {
 public:
  // Counts itself in LiveBrowserComObjects for its whole life; the destructor takes the count back
  // down.
  explicit ScriptObject(::IDispatch* target) : target_(target) { ++LiveBrowserComObjects(); }
  ::IDispatch* Target() const { return target_.Get(); }

  // This object answers only IID_IDispatch; any other id gets null from here.
  void* FindInterface(REFIID riid) { return riid == IID_IDispatch ? static_cast<platform::IDispatch*>(this) : nullptr; }
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // Names are looked up on the script's object under IID_NULL. The ids pass through a buffer of
  // the system's DISPID type, filled with DISPID_UNKNOWN first, and are copied out whatever the
  // result.
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
    if (!names || !ids || count == 0) return E_INVALIDARG;
    std::vector<::DISPID> got(count, DISPID_UNKNOWN);
    ::HRESULT hr = target_->GetIDsOfNames(::IID_NULL, names, count, lcid, got.data());
    for (UINT i = 0; i < count; ++i) ids[i] = static_cast<DISPID>(got[i]);
    return static_cast<HRESULT>(hr);
  }
  HRESULT Invoke(DISPID id, REFIID, LCID lcid, WORD flags, platform::DISPPARAMS* params, platform::VARIANT* result,
                 platform::EXCEPINFO*, UINT* argErr) override {
    // A null params means a call without arguments. Arguments keep their rgvarg positions, so the
    // reversed order of DISPPARAMS reaches the script unchanged.
    const UINT argc = params ? params->cArgs : 0;
    std::vector<::VARIANT> args(argc);
    for (auto& a : args) ::VariantInit(&a);
    HRESULT hr = S_OK;
    for (UINT i = 0; i < argc && SUCCEEDED(hr); ++i) {
      // Conversion stops at the first argument with no system form. argErr gets its rgvarg index,
      // and the arguments already converted are cleared below with the rest.
      if (!ToSystemVariant(params->rgvarg[i], &args[i])) {
        if (argErr) *argErr = i;
        hr = DISP_E_TYPEMISMATCH;
      }
    }
    if (SUCCEEDED(hr)) {
      ::DISPPARAMS call{};
      call.rgvarg = args.empty() ? nullptr : args.data();
      call.cArgs = argc;
      ::VARIANT out;
      ::VariantInit(&out);
      ::EXCEPINFO excep{};
      ::UINT bad = 0;
      // The script's exception details are not handed back; their strings are freed right after
      // the call so they do not leak.
      hr = static_cast<HRESULT>(target_->Invoke(static_cast<::DISPID>(id), ::IID_NULL, lcid, flags, &call, &out, &excep, &bad));
      ::SysFreeString(excep.bstrSource);
      ::SysFreeString(excep.bstrDescription);
      ::SysFreeString(excep.bstrHelpFile);
      // Any earlier value in result is cleared first. It receives the return value only when the
      // call succeeded, and a return value with no layer form turns success into
      // DISP_E_TYPEMISMATCH.
      if (result) {
        VariantClear(result);
        if (SUCCEEDED(hr) && !ToLayerVariant(out, result)) hr = DISP_E_TYPEMISMATCH;
      }
      ::VariantClear(&out);
    }
    // Runs on every path, so converted strings and object references are released even after a
    // failed conversion or call.
    for (auto& a : args) ::VariantClear(&a);
    return hr;
  }

 private:
  ~ScriptObject() override { --LiveBrowserComObjects(); }
  Ref<::IDispatch> target_;
};

// Follows one VT_BYREF | VT_VARIANT step only; a null reference comes back as null, which the
// callers reject.
const ::VARIANT* Followed(const ::VARIANT* v) {
  if (v && v->vt == (VT_BYREF | VT_VARIANT)) return v->pvarVal;
  return v;
}

void SetInt(platform::VARIANT* out, long value) {
  out->vt = VT_I4;
  out->lVal = static_cast<LONG>(value);
}

void SetNumber(platform::VARIANT* out, double value) {
  out->vt = VT_R8;
  out->dblVal = value;
}

}  // namespace

// out is reset to VT_EMPTY before anything else, so every false return leaves it empty.
bool ToLayerVariant(const ::VARIANT& in, platform::VARIANT* out) {
  if (!out) return false;
  *out = platform::VARIANT{};
  const ::VARIANT* v = Followed(&in);
  if (!v) return false;
  switch (v->vt) {
    case VT_EMPTY: return true;
    case VT_NULL: out->vt = VT_NULL; return true;
    case VT_I1: SetInt(out, v->cVal); return true;
    case VT_UI1: SetInt(out, v->bVal); return true;
    case VT_I2: SetInt(out, v->iVal); return true;
    case VT_UI2: SetInt(out, v->uiVal); return true;
    case VT_I4: SetInt(out, v->lVal); return true;
    case VT_INT: SetInt(out, v->intVal); return true;
    // Unsigned 32-bit values stay integers while they fit a LONG: 5 becomes VT_I4 5, while
    // 4000000000, above LONG_MAX 2147483647, becomes VT_R8 4000000000.0.
    case VT_UI4:
    case VT_UINT:
      if (v->ulVal <= static_cast<unsigned long>(LONG_MAX)) SetInt(out, static_cast<long>(v->ulVal));
      else SetNumber(out, static_cast<double>(v->ulVal));
      return true;
    case VT_R4: SetNumber(out, v->fltVal); return true;
    case VT_R8: SetNumber(out, v->dblVal); return true;
    case VT_BOOL:
      out->vt = VT_BOOL;
      // Any nonzero boolean is normalised: 1 becomes VARIANT_TRUE (-1).
      out->boolVal = v->boolVal != VARIANT_FALSE ? VARIANT_TRUE : VARIANT_FALSE;
      return true;
    case VT_BSTR:
      *out = BstrVariant(SystemBstrText(v->bstrVal));
      return true;
    case VT_BYREF | VT_BSTR:
      if (!v->pbstrVal) return false;
      *out = BstrVariant(SystemBstrText(*v->pbstrVal));
      return true;
    case VT_DISPATCH:
      out->vt = VT_DISPATCH;
      out->pdispVal = nullptr;
      // A non-null script object is wrapped in a new ScriptObject, AddRef'd before it is stored in
      // out; a null one stays a null VT_DISPATCH.
      if (v->pdispVal) {
        auto* object = new ScriptObject(v->pdispVal);
        object->AddRef();
        out->pdispVal = object;
      }
      return true;
    // Dates, currency, 64-bit integers, other byref types, arrays and VT_UNKNOWN have no layer
    // form.
    default:
      return false;
  }
}

// out starts as VT_EMPTY, so a false return leaves it empty. The kinds accepted are the ones
// ToLayerVariant produces, plus a byref string, so a value can go to the layer and back.
bool ToSystemVariant(const platform::VARIANT& in, ::VARIANT* out) {
  if (!out) return false;
  ::VariantInit(out);
  const platform::VARIANT* v = &in;
  if (v->vt == (VT_BYREF | VT_VARIANT)) v = v->pvarVal;
  if (!v) return false;
  switch (v->vt) {
    case VT_EMPTY: return true;
    case VT_NULL: out->vt = VT_NULL; return true;
    case VT_I4:
      out->vt = VT_I4;
      out->lVal = v->lVal;
      return true;
    case VT_R8:
      out->vt = VT_R8;
      out->dblVal = v->dblVal;
      return true;
    case VT_BOOL:
      out->vt = VT_BOOL;
      out->boolVal = v->boolVal != VARIANT_FALSE ? VARIANT_TRUE : VARIANT_FALSE;
      return true;
    case VT_BSTR:
    case VT_BYREF | VT_BSTR: {
      std::wstring text;
      // The text is copied with its length, so embedded null characters survive; a failed
      // allocation gives false.
      if (!VariantText(v, &text)) return false;
      ::BSTR b = ::SysAllocStringLen(text.data(), static_cast<::UINT>(text.size()));
      if (!b) return false;
      out->vt = VT_BSTR;
      out->bstrVal = b;
      return true;
    }
    case VT_DISPATCH: {
      if (!v->pdispVal) {
        out->vt = VT_DISPATCH;
        out->pdispVal = nullptr;
        return true;
      }
      // Only wrappers made by ToLayerVariant can be unwrapped. The script object goes back with
      // its own AddRef, which the receiver of out releases.
      auto* object = dynamic_cast<ScriptObject*>(v->pdispVal);
      if (!object) return false;
      out->vt = VT_DISPATCH;
      out->pdispVal = object->Target();
      out->pdispVal->AddRef();
      return true;
    }
    default:
      return false;
  }
}

bool SystemVariantText(const ::VARIANT* v, std::wstring* out) {
  v = Followed(v);
  if (!v || !out) return false;
  if (v->vt == VT_BSTR) {
    *out = SystemBstrText(v->bstrVal);
    return true;
  }
  if (v->vt == (VT_BYREF | VT_BSTR) && v->pbstrVal) {
    *out = SystemBstrText(*v->pbstrVal);
    return true;
  }
  return false;
}

bool SystemVariantInt(const ::VARIANT* v, long* out) {
  v = Followed(v);
  if (!v || !out) return false;
  // VT_INT is read through lVal, which shares the union's storage with intVal; VT_BYREF | VT_INT
  // and other integer widths give false.
  if (v->vt == VT_I4 || v->vt == VT_INT) {
    *out = v->lVal;
    return true;
  }
  if (v->vt == (VT_BYREF | VT_I4) && v->plVal) {
    *out = *v->plVal;
    return true;
  }
  return false;
}

}  // namespace platform::win32
