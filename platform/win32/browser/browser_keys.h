#pragma once
// Keys for the WebBrowser control. The control's windows get their keys straight from the
// desktop's loop, but the page's own key handling (Tab between fields, Enter, the clipboard keys)
// runs only when the loop offers each key message to the control first. Include after
// "win32/win32_sdk.h". UI thread only.

namespace platform::win32 {

class Win32BrowserView;

// The view whose control window is `window` or holds it; null for any other window.
Win32BrowserView* BrowserViewHolding(::HWND window);

// Offers a key message (WM_KEYDOWN ... WM_SYSKEYUP) aimed at a control's window to that control.
// True when the control took it: the loop then neither translates nor dispatches it. False for
// other messages and other windows. The loop calls this after the window's own pre-translation,
// and only for a key the window handed on to its browser: a key it kept or passed by never acts as
// one of the browser's accelerators.
bool TranslateBrowserKey(::MSG* msg);

}  // namespace platform::win32
