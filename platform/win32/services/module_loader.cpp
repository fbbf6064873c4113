// Run-time libraries through the system loader.
#include "platform/module.h"
#include "win32/win32_sdk.h"

#include "native_path.h"

namespace platform {

HMODULE LoadLibraryW(const std::wstring& path) {
  if (path.empty()) return nullptr;
  // A library that cannot be loaded must not bring up the system's error box; the setting is this
  // thread's own, so other threads keep theirs meanwhile.
  ::DWORD old = 0;
  const bool quiet = ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &old);
  // The library's own folder is searched for what it needs, not the current folder.
  ::HMODULE h = ::LoadLibraryExW(win32::NativePath(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (quiet) ::SetThreadErrorMode(old, nullptr);
  return reinterpret_cast<HMODULE>(h);
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  if (!module || !name) return nullptr;
  return reinterpret_cast<FARPROC>(::GetProcAddress(reinterpret_cast<::HMODULE>(module), name));
}

bool FreeLibrary(HMODULE module) { return module && ::FreeLibrary(reinterpret_cast<::HMODULE>(module)); }

}  // namespace platform
