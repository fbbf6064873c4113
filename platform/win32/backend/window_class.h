#pragma once
// The window classes of the backend: one for the core's windows, one for the hidden window that
// receives wake-ups, timers, hot keys and the tray icon's clicks.
#include "win32/win32_sdk.h"

namespace platform::win32 {

const wchar_t* WindowClassName();
const wchar_t* MessageClassName();
// Registers both classes once; false when the system refuses.
bool RegisterWindowClasses();

}  // namespace platform::win32
