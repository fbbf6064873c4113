// The in-place frame of the WebBrowser control.
#include "win32/win32_sdk.h"

#include "win32/browser/in_place_frame.h"

namespace platform::win32 {

BROWSER_COM_METHOD InPlaceFrame::GetWindow(::HWND* out) {
  if (!out) return E_POINTER;
  *out = ::GetAncestor(window_, GA_ROOT);
  if (!*out) *out = window_;
  return S_OK;
}

}  // namespace platform::win32
