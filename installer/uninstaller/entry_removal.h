#pragma once
// Removing whole entries of an open folder without ever leaving it: symbolic links are removed
// themselves and never followed, and no other file system mounted below is entered.
#include <string>
#include <vector>

#include "platform/fs.h"

namespace unists {

// The names in the folder ("." and ".." left out); nothing when it cannot be read.
std::vector<std::wstring> FolderEntries(const platform::Folder& folder);

// Removes the entry `name` of `folder` with everything below it. True when it is gone (or was
// never there); false when something of it stays.
bool RemoveEntryTree(const platform::Folder& folder, const std::wstring& name);

}  // namespace unists
