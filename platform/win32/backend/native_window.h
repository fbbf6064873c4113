#pragma once
// The native window behind a window of the core, for the other parts of the Windows layer (the
// browser control is hosted inside a child window's native window). UI thread only.
#include "platform/types.h"

// The ::HWND of the core window `hwnd`, or null when it has none (unknown or destroyed).
void* Win32NativeWindow(platform::HWND hwnd);
// The core window whose native window is `nativeHwnd`, or null when it is not one of ours.
platform::HWND Win32CoreWindow(void* nativeHwnd);
