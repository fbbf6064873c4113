// Where the program's libraries come from: the system folder only.
//
// The system's known libraries (kernel32, user32, ole32, shell32...) always come from the system
// folder. Any other library named in the import table is loaded by the system before main runs,
// searching the program's own folder first; those the services use are therefore delay-imported
// (libs.cmake) and loaded on their first call through the hook below, by their full path in the
// system folder, on every Windows version. Libraries loaded later by name (by the system's own
// libraries too) are kept to the system folder by SetDefaultDllDirectories, which Windows 7 has
// only with its update KB2533623: it is looked up at run time, and without it the current folder
// is at least left out of the search.
#include "platform/module.h"
#include "win32/win32_sdk.h"
#include <delayimp.h>

#include <string>

namespace platform {
namespace {

::FARPROC WINAPI LoadFromSystemFolder(unsigned notify, PDelayLoadInfo info) {
  if (notify != dliNotePreLoadLibrary || !info || !info->szDll) return nullptr;
  wchar_t folder[MAX_PATH] = {};
  const ::UINT n = ::GetSystemDirectoryW(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return nullptr;
  std::wstring path(folder, n);
  path += L'\\';
  for (const char* c = info->szDll; *c; ++c) path += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  // The library's own needs are looked for beside it, in the system folder, first.
  return reinterpret_cast<::FARPROC>(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

}  // namespace

bool RestrictLibrarySearchToSystem() {
  __pfnDliNotifyHook2 = LoadFromSystemFolder;
  using SetDefaultDllDirectoriesFn = ::BOOL(WINAPI*)(::DWORD);
  const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
  if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) return true;
  ::SetDllDirectoryW(L"");
  return false;
}

}  // namespace platform
