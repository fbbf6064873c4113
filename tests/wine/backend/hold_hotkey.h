#pragma once
// The hot key a second process holds while a test tries to take it too.
namespace backend_test {

constexpr wchar_t kHotKeyHeldEvent[] = L"DkmrBackendTestHotKeyHeld";
constexpr wchar_t kHotKeyReleaseEvent[] = L"DkmrBackendTestHotKeyRelease";
constexpr unsigned kHeldModifiers = 0x2 | 0x4;  // Ctrl+Shift
constexpr unsigned kHeldKey = 0x77;             // F8

}  // namespace backend_test
