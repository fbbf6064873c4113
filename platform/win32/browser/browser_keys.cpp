// Keys for the WebBrowser control.
#include "core/browser_backend.h"
#include "win32/win32_sdk.h"

#include "win32/browser/browser_keys.h"
#include "win32/browser/browser_view_win32.h"

namespace platform::win32 {

Win32BrowserView* BrowserViewHolding(::HWND window) {
  if (!window) return nullptr;
  // Linear search of the started views; IsChild accepts descendants at any depth, so a window
  // nested deep inside the control still finds its view.
  for (Win32BrowserView* view : Win32BrowserView::LiveViews()) {
    const ::HWND control = view->ControlWindow();
    if (control && (control == window || ::IsChild(control, window))) return view;
  }
  return nullptr;
}

bool TranslateBrowserKey(::MSG* msg) {
  // Only key messages are looked up; any other message is refused before the search.
  if (!msg || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return false;
  Win32BrowserView* view = BrowserViewHolding(msg->hwnd);
  return view && view->OfferKey(msg);
}

}  // namespace platform::win32
