// The paths of the running program and of the modules loaded into it.
#include "platform/app.h"
#include "win32/services/module_path.h"

namespace platform {

namespace win32 {

std::wstring ModuleFileName(::HMODULE module) {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(module, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return {};
    // A full buffer may mean a cut path: try again with more room.
    if (n < buf.size()) {
      buf.resize(n);
      return buf;
    }
    if (buf.size() >= 32768) return {};
    buf.resize(buf.size() * 2);
  }
}

}  // namespace win32

std::wstring GetModuleFileName() { return win32::ModuleFileName(nullptr); }

}  // namespace platform
