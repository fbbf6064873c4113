#include "program_aside.h"

namespace unists {

// A running program's file, and a process's current folder, are removed like any other here.
bool ReleaseInstallFolder(const std::wstring&) { return true; }

}  // namespace unists
