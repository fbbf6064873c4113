// The window classes and their procedures, which hand each message to the backend.
#include "win32/backend/win32_backend_impl.h"
#include "win32/backend/window_class.h"

namespace platform::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"DkmrWindow";
constexpr wchar_t kMessageClass[] = L"DkmrMessages";

::LRESULT CALLBACK WindowProc(::HWND h, ::UINT msg, ::WPARAM wParam, ::LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    // The core's handle comes with the creation and stays with the native window.
    const auto* create = reinterpret_cast<const ::CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<::LONG_PTR>(create->lpCreateParams));
  }
  Win32Backend* b = Win32Backend::Instance();
  auto core = reinterpret_cast<HWND>(::GetWindowLongPtrW(h, GWLP_USERDATA));
  NativeWindow* w = b && core ? b->Find(core) : nullptr;
  if (!w || w->native != h) return ::DefWindowProcW(h, msg, wParam, lParam);
  return b->OnWindowMessage(*w, msg, wParam, lParam);
}

::LRESULT CALLBACK MessageProc(::HWND h, ::UINT msg, ::WPARAM wParam, ::LPARAM lParam) {
  if (Win32Backend* b = Win32Backend::Instance()) return b->OnHiddenMessage(h, msg, wParam, lParam);
  return ::DefWindowProcW(h, msg, wParam, lParam);
}

}  // namespace

const wchar_t* WindowClassName() { return kWindowClass; }
const wchar_t* MessageClassName() { return kMessageClass; }

bool RegisterWindowClasses() {
  static const bool registered = [] {
    const ::HINSTANCE instance = ::GetModuleHandleW(nullptr);
    ::WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // Double clicks come from the system, with its own time and distance limits.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = nullptr;  // the cursor is set on WM_SETCURSOR from what the core asked for
    wc.hbrBackground = nullptr;
    wc.lpszClassName = kWindowClass;
    if (!::RegisterClassExW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    ::WNDCLASSEXW mc{};
    mc.cbSize = sizeof mc;
    mc.lpfnWndProc = MessageProc;
    mc.hInstance = instance;
    mc.lpszClassName = kMessageClass;
    return ::RegisterClassExW(&mc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

}  // namespace platform::win32
