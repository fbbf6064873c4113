#pragma once
// Opening a zip archive by its path as the system names it.
#include <string>

namespace installer {

// Opens the archive at `path` for reading with minizip; null when it cannot be opened. On Windows
// the path reaches the system whole, through the wide file functions, so a folder name outside
// the ANSI code page (a Chinese user name on a Western system, or the reverse) still opens.
void* OpenArchive(const std::wstring& path);

}  // namespace installer
