#pragma once
// Libraries loaded at run time and the functions they export, found by name. A library stays
// loaded until FreeLibrary (or the end of the process).
#include <string>

namespace platform {

struct HMODULE__;
using HMODULE = HMODULE__*;
// An exported function as found; cast it to its real type before calling it.
using FARPROC = void (*)();

// Loads the library at `path` (a full path); null when it is missing or cannot be loaded.
HMODULE LoadLibraryW(const std::wstring& path);
// The function exported under `name`, or null (also for a null module).
FARPROC GetProcAddress(HMODULE module, const char* name);
bool FreeLibrary(HMODULE module);

// Keeps the libraries the program loads by name to the system's own: from here on such a library
// comes from the system folder only, never from the program's folder or the current one (a
// program started from a download folder may find planted libraries beside it). This also holds
// for the system libraries the program loads on their first use. Call it first thing in main,
// before any other thread starts. False when the system could only be told to leave the current
// folder out.
bool RestrictLibrarySearchToSystem();

}  // namespace platform
