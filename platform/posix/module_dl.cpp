// Run-time libraries through the dynamic loader (the same for every Linux backend).
#include <dlfcn.h>

#include "platform/module.h"
#include "platform/text.h"

namespace platform {

HMODULE LoadLibraryW(const std::wstring& path) {
  if (path.empty()) return nullptr;
  // Symbols stay private to the library: two libraries may export the same names.
  return static_cast<HMODULE>(dlopen(WideToUtf8(path).c_str(), RTLD_NOW | RTLD_LOCAL));
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  if (!module || !name) return nullptr;
  return reinterpret_cast<FARPROC>(dlsym(module, name));
}

bool FreeLibrary(HMODULE module) { return module && dlclose(module) == 0; }

// The dynamic loader searches the system's library folders and the program's own run path, never
// the current folder: nothing to change.
bool RestrictLibrarySearchToSystem() { return true; }

}  // namespace platform
