/*
 * Turns manifest records into an UninstallPlan without touching any file. Each file, folder,
 * pinned-link, registry-key and install-folder record is checked, either as a path below the home
 * folder or as a plain name. Accepted records go, without duplicates, into the matching list, and
 * rejected texts go to refused. The install folder's known files and the install root are added
 * only when a record names the install folder by its own base name. The manifest is planned
 * whenever the install folder path is valid. Folders end up sorted deepest first, so each parent
 * is tried after its children.
 */
#include "uninstall_plan.h"

#include <algorithm>
#include <cwchar>

#include "install_names.h"
#include "platform/fs.h"
#include "uninstall_entry.h"

namespace unists {
namespace {

// wcschr also finds the terminating zero, so the explicit check keeps L'\0' from counting as a
// separator.
bool IsSeparator(wchar_t c) { return std::wcschr(platform::kPathSeparators, c) != nullptr && c != L'\0'; }

// Depth is the number of separators, so "/h/a/b" has depth 3.
std::size_t Depth(const std::wstring& p) { return static_cast<std::size_t>(std::count_if(p.begin(), p.end(), IsSeparator)); }

// An absolute path: "/..." here, "X:\..." (or "X:/...") on Windows.
bool IsAbsolute(const std::wstring& p) {
#ifdef _WIN32
  return p.size() >= 3 && ((p[0] >= L'A' && p[0] <= L'Z') || (p[0] >= L'a' && p[0] <= L'z')) && p[1] == L':' &&
         IsSeparator(p[2]);
#else
  return !p.empty() && p[0] == L'/';
#endif
}

void AddOnce(std::vector<std::wstring>& list, const std::wstring& item) {
  // Keeps the first occurrence and its position; the search is linear, which fits lists of a few
  // dozen records.
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

bool IsPlainName(const std::wstring& name) {
  // Rejects anything that could add a level to a joined path, including an embedded zero.
  return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"/\\") == std::wstring::npos &&
         name.find(L'\0') == std::wstring::npos;
}

}  // namespace

bool IsPlainPathBelow(const std::wstring& path, const std::wstring& home) {
  // The home folder must be absolute, at least 2 characters long and without a trailing separator,
  // so "/" is never accepted as a home folder.
  if (home.size() < 2 || !IsAbsolute(home) || IsSeparator(home.back())) return false;
  // With home "/home/a", "/home/ab/x" fails because the character at position 7 is 'b', and
  // "/home/a/" fails as too short.
  if (path.size() <= home.size() + 1 || path.compare(0, home.size(), home) != 0 || !IsSeparator(path[home.size()])) {
    return false;
  }
  if (path.find(L'\0') != std::wstring::npos) return false;
  std::size_t start = home.size() + 1;
  for (;;) {
    // Walks the levels after home; "/home/a/x//y" yields an empty level and a trailing separator
    // yields an empty last level, and both are refused.
    std::size_t end = path.find_first_of(platform::kPathSeparators, start);
    std::wstring level = path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    if (level.empty() || level == L"." || level == L"..") return false;
    if (end == std::wstring::npos) return true;
    start = end + 1;
  }
}

UninstallPlan PlanUninstall(const std::vector<__UNISTINFO>& records, const std::wstring& installFolder,
                            const std::wstring& home) {
  UninstallPlan plan;
  const bool installFolderOk = IsPlainPathBelow(installFolder, home);
  bool installFolderListed = false;
  for (const __UNISTINFO& r : records) {
    switch (r.type) {
      // File and folder records must be full paths strictly inside home.
      case installer::kRecordFile:
        if (IsPlainPathBelow(r.text, home)) {
          AddOnce(plan.files, r.text);
        } else {
          plan.refused.push_back(r.text);
        }
        break;
      case installer::kRecordFolder:
        if (IsPlainPathBelow(r.text, home)) {
          AddOnce(plan.folders, r.text);
        } else {
          plan.refused.push_back(r.text);
        }
        break;
      case installer::kRecordPinnedLink:
        // A pinned-link record holds only a file name, so it is joined onto the install folder,
        // which must itself be valid.
        if (installFolderOk && IsPlainName(r.text)) {
          AddOnce(plan.files, installFolder + platform::kPathSep + r.text);
        } else {
          plan.refused.push_back(r.text);
        }
        break;
      case installer::kRecordRegistryKey:
        if (IsPlainName(r.text)) {
          // The key is kept as a path relative to HKEY_CURRENT_USER below the uninstall prefix.
          AddOnce(plan.registryKeys, installer::kUninstallKeyPrefix + r.text);
        } else {
          plan.refused.push_back(r.text);
        }
        break;
      case installer::kRecordInstallFolder: {
        // For an install folder "/home/a/games/dkmr", the base name is "dkmr", and the record must
        // equal it exactly.
        std::wstring base = installFolder.substr(installFolder.find_last_of(platform::kPathSeparators) + 1);
        if (installFolderOk && r.text == base) {
          installFolderListed = true;
        } else {
          plan.refused.push_back(r.text);
        }
        break;
      }
      default:
        // The game name, game word and user id records name nothing that needs removing.
        break;  // names for information only
    }
  }
  if (installFolderListed) {
    plan.wholeFolder = installFolder;
    for (const wchar_t* f : installer::kPayloadFiles) AddOnce(plan.files, installFolder + platform::kPathSep + f);
    for (const wchar_t* f : {installer::kSettingsFile, installer::kIconFile, installer::kPayloadFile}) {
      AddOnce(plan.files, installFolder + platform::kPathSep + f);
    }
    AddOnce(plan.folders, installFolder);
    // The install root above it, which the installer made for it alone.
    std::wstring root = installFolder.substr(0, installFolder.find_last_of(platform::kPathSeparators));
    // The parent is planned only if its base name is kInstallRootName and it also passes the home
    // check.
    if (root.substr(root.find_last_of(platform::kPathSeparators) + 1) == installer::kInstallRootName && IsPlainPathBelow(root, home)) {
      AddOnce(plan.folders, root);
    }
  }
  // The manifest and its folder are planned whenever the install folder path is valid, even if no
  // record lists the install folder.
  if (installFolderOk) {
    std::wstring manifestFolder = installFolder + platform::kPathSep + installer::kManifestFolder;
    AddOnce(plan.files, manifestFolder + platform::kPathSep + installer::kManifestFile);
    AddOnce(plan.folders, manifestFolder);
  }
  // The sort is stable, so folders of equal depth keep their record order; "/h/a/b/c" comes before
  // "/h/a".
  std::stable_sort(plan.folders.begin(), plan.folders.end(),
                   [](const std::wstring& a, const std::wstring& b) { return Depth(a) > Depth(b); });
  return plan;
}

}  // namespace unists
