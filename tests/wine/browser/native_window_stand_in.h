#pragma once
// The tests' stand-in for the Windows backend's native windows: every live layer window has the
// one real window a test made as its native window. Include after "win32/win32_sdk.h".
#include <chrono>
#include <functional>

namespace browser_test {

// A real top-level window of the given client size, visible; it becomes the native window of
// every layer window until DestroyNativeHost.
::HWND CreateNativeHost(int width, int height);
void DestroyNativeHost();
::HWND NativeHost();

// Runs the system's and the layer's messages until `done` answers true or `limit` passes; the
// last answer of `done`.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

}  // namespace browser_test
