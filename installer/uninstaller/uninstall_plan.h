#pragma once
// What the uninstaller removes, worked out from the manifest's records before anything is done.
#include <string>
#include <vector>

#include "uninstall_records.h"

namespace unists {

struct UninstallPlan {
  std::vector<std::wstring> files;         // files to delete
  std::vector<std::wstring> folders;       // folders to remove when empty, deepest first
  std::vector<std::wstring> registryKeys;  // keys below HKEY_CURRENT_USER to delete
  std::vector<std::wstring> refused;       // record texts that name nothing we may touch
  // The install folder, removed with whatever it holds (what the client added to it too) once
  // the files and keys are gone; empty when the manifest does not list it.
  std::wstring wholeFolder;
};

// `installFolder` is the folder holding the manifest folder (no trailing separator), `home` the
// user's home folder. Only absolute paths without "." or ".." levels strictly inside `home` are
// planned; everything else is refused. The install folder's own files (the payload, the
// settings file, the icon, the pinned link) and the manifest go with the install folder record.
UninstallPlan PlanUninstall(const std::vector<__UNISTINFO>& records, const std::wstring& installFolder,
                            const std::wstring& home);

// `path` is absolute, has no empty, "." or ".." level, and lies strictly below `home`.
bool IsPlainPathBelow(const std::wstring& path, const std::wstring& home);

}  // namespace unists
