#pragma once
// Empties a folder tree: every file and sub-folder goes, except files named desktop.ini (any
// letter case) and the folders that still hold one. Read-only entries are made writable first.
// Symbolic links are removed themselves: the sweep never follows one, so nothing outside the
// folder is touched. Entries that cannot be removed are skipped silently.
#include <string>

namespace game_workers {

void SweepFolder(const std::wstring& path);

}  // namespace game_workers
