#include "folder_sweep.h"

#include "platform/fs.h"
#include "worker_rules.h"

namespace game_workers {
namespace {

void SweepOpenFolder(const platform::Folder& folder) {
  for (const std::wstring& name : folder.ChildNames()) {
    if (IsKeptInSweep(name)) continue;
    platform::DWORD attributes = folder.ChildAttributes(name);
    if (attributes == platform::INVALID_FILE_ATTRIBUTES) continue;
    if (attributes & platform::FILE_ATTRIBUTE_READONLY) folder.ClearChildReadOnly(name);
    if (attributes & platform::FILE_ATTRIBUTE_DIRECTORY) {
      // Opened one level at a time and never through a link: the walk stays inside the tree.
      if (auto child = folder.OpenChild(name, false)) SweepOpenFolder(*child);
      folder.RemoveChildFolder(name);
    } else {
      folder.DeleteChild(name);
    }
  }
}

}  // namespace

void SweepFolder(const std::wstring& path) {
  if (auto folder = platform::Folder::Open(path, false)) SweepOpenFolder(*folder);
}

}  // namespace game_workers
