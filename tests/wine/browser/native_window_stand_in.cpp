// The native window stand-in and the message pump of the tests.
#include "product_headers.h"
#include "win32/win32_sdk.h"

#include <thread>

#include "native_window_stand_in.h"

namespace {
::HWND g_host = nullptr;
}

// What the Windows backend answers for a layer window; here one real window for all of them.
void* Win32NativeWindow(platform::HWND hwnd) { return hwnd && platform::IsWindow(hwnd) ? g_host : nullptr; }

namespace browser_test {

::HWND CreateNativeHost(int width, int height) {
  static const wchar_t kClass[] = L"DkmrBrowserTestHost";
  static bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    wc.hbrBackground = reinterpret_cast<::HBRUSH>(COLOR_APPWORKSPACE + 1);  // grey: the control shows against it
    return ::RegisterClassW(&wc) != 0;
  }();
  if (!registered) return nullptr;
  ::RECT r{0, 0, width, height};
  ::AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
  g_host = ::CreateWindowExW(0, kClass, L"browser host", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40,
                             r.right - r.left, r.bottom - r.top, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  return g_host;
}

void DestroyNativeHost() {
  if (g_host) ::DestroyWindow(g_host);
  g_host = nullptr;
}

::HWND NativeHost() { return g_host; }

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    ::MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    platform::DispatchPending();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace browser_test
