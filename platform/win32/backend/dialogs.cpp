// Message boxes (the system's own, modal, with its nested loop) and the shell's "open".
#include "win32/backend/win32_backend_impl.h"

#include <shellapi.h>

namespace platform::win32 {

int Win32Backend::MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) {
  NativeWindow* w = Find(owner);
  ::HWND parent = w && w->native ? ::GetAncestor(w->native, GA_ROOT) : nullptr;
  if (parent && !::IsWindowVisible(parent)) parent = nullptr;  // a hidden owner would hide the box
  // Without an owner the box must not hide behind the program's other windows.
  const ::UINT flags = type | (parent ? 0 : MB_TOPMOST | MB_SETFOREGROUND);
  const int answer = ::MessageBoxW(parent, text.c_str(), caption.c_str(), flags);
  if (answer == IDOK || answer == IDCANCEL) return answer;
  // The box failed or was closed otherwise: Cancel where there is one, else OK.
  return (type & 0x0F) == MB_OKCANCEL ? IDCANCEL : IDOK;
}

bool Win32Backend::OpenUrl(const std::wstring& url) {
  if (url.empty()) return false;
  const auto result = reinterpret_cast<std::intptr_t>(
      ::ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

}  // namespace platform::win32
