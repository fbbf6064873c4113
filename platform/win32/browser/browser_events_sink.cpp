// The WebBrowser control's events.
#include "platform/com.h"
#include "win32/win32_sdk.h"
#include <exdisp.h>
#include <exdispid.h>

#include "win32/browser/browser_events_sink.h"
#include "win32/browser/variant_convert.h"

namespace platform::win32 {

namespace {

// The event's arguments in the order the event declares them (the control passes them last
// first). Null when the event came with fewer than `index + 1`.
const ::VARIANT* Arg(const ::DISPPARAMS* params, ::UINT index) {
  if (!params || !params->rgvarg || index >= params->cArgs) return nullptr;
  return &params->rgvarg[params->cArgs - 1 - index];
}

std::wstring TextArg(const ::DISPPARAMS* params, ::UINT index) {
  std::wstring text;
  SystemVariantText(Arg(params, index), &text);
  return text;
}

::IDispatch* DispatchArg(const ::DISPPARAMS* params, ::UINT index) {
  const ::VARIANT* v = Arg(params, index);
  if (v && v->vt == VT_DISPATCH) return v->pdispVal;
  if (v && v->vt == (VT_BYREF | VT_DISPATCH) && v->ppdispVal) return *v->ppdispVal;
  return nullptr;
}

// Sets a VARIANT_BOOL out argument (VT_BYREF | VT_BOOL).
void SetFlag(const ::DISPPARAMS* params, ::UINT index, bool value) {
  const ::VARIANT* v = Arg(params, index);
  if (v && v->vt == (VT_BYREF | VT_BOOL) && v->pboolVal) *v->pboolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

}  // namespace

void* BrowserEventsSink::Find(const ::IID& iid) {
  if (iid == ::IID_IDispatch || iid == ::DIID_DWebBrowserEvents2) return static_cast<::IDispatch*>(this);
  return nullptr;
}

BROWSER_COM_METHOD BrowserEventsSink::GetTypeInfoCount(::UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

BROWSER_COM_METHOD BrowserEventsSink::GetTypeInfo(::UINT, ::LCID, ::ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

BROWSER_COM_METHOD BrowserEventsSink::Invoke(::DISPID id, const ::IID&, ::LCID, ::WORD, ::DISPPARAMS* params, ::VARIANT*,
                                     ::EXCEPINFO*, ::UINT*) {
  // Keeps this object (and so the target pointer's slot) while the target runs; the target may
  // detach itself meanwhile.
  Ref<BrowserEventsSink> keep(this);
  switch (id) {
    case DISPID_BEFORENAVIGATE2: {
      // (browser, url, flags, target frame, post data, headers, cancel)
      const bool go = !target_ || target_->BeforeNavigate(DispatchArg(params, 0), TextArg(params, 1));
      SetFlag(params, 6, !go);
      return S_OK;
    }
    case DISPID_NEWWINDOW3: {
      // (new browser out, cancel, flags, context url, url)
      SetFlag(params, 1, true);
      if (target_) target_->NewWindow(TextArg(params, 4), TextArg(params, 3));
      return S_OK;
    }
    case DISPID_NEWWINDOW2:
      // The older form of the same request comes first; refusing it would keep NewWindow3, which
      // reports the address, from coming at all: it is left alone.
      return S_OK;
    case DISPID_NAVIGATECOMPLETE2:
      if (target_) target_->NavigateComplete(DispatchArg(params, 0), TextArg(params, 1));
      return S_OK;
    case DISPID_DOCUMENTCOMPLETE:
      if (target_) target_->DocumentComplete(DispatchArg(params, 0), TextArg(params, 1));
      return S_OK;
    case DISPID_NAVIGATEERROR: {
      // (browser, url, frame, status, cancel): no error page of the engine's
      SetFlag(params, 4, true);
      long status = 0;
      SystemVariantInt(Arg(params, 3), &status);
      if (target_) target_->NavigateError(DispatchArg(params, 0), TextArg(params, 1), status);
      return S_OK;
    }
    case DISPID_TITLECHANGE:
      if (target_) target_->TitleChange(TextArg(params, 0));
      return S_OK;
    case DISPID_WINDOWCLOSING:
      // (is child window, cancel)
      SetFlag(params, 1, true);
      if (target_) target_->WindowClosing();
      return S_OK;
    default:
      return S_OK;
  }
}

}  // namespace platform::win32
