// Entry removal through open folders (platform::Folder): each level is opened by name below the
// one before, and reparse points (symbolic links, junctions, file systems mounted on a folder) are
// removed as the links they are, never entered.
#include "entry_removal.h"

namespace unists {
namespace {

// Deeper trees than this are left as they are rather than risk the stack.
constexpr int kMaxDepth = 128;
constexpr platform::DWORD kReparsePoint = platform::FILE_ATTRIBUTE_REPARSE_POINT;

bool IsDotName(const std::wstring& n) { return n == L"." || n == L".."; }

bool Gone(const platform::Folder& parent, const std::wstring& name) {
  return parent.ChildAttributes(name) == platform::INVALID_FILE_ATTRIBUTES;
}

bool RemoveAt(const platform::Folder& parent, const std::wstring& name, int depth) {
  const platform::DWORD a = parent.ChildAttributes(name);
  if (a == platform::INVALID_FILE_ATTRIBUTES) return true;
  if (!(a & platform::FILE_ATTRIBUTE_DIRECTORY) || (a & kReparsePoint)) {
    // A read-only file stops a removal here; its attribute goes first (a link's target is never
    // touched).
    if (!(a & kReparsePoint) && (a & platform::FILE_ATTRIBUTE_READONLY)) parent.ClearChildReadOnly(name);
    return parent.DeleteChild(name) || Gone(parent, name);
  }
  if (depth >= kMaxDepth) return false;
  bool ok = true;
  {
    std::unique_ptr<platform::Folder> folder = parent.OpenChild(name, false);
    if (!folder) {
      // Replaced by a link or a file since the look: remove that itself.
      return parent.DeleteChild(name) || Gone(parent, name);
    }
    for (const std::wstring& child : folder->ChildNames()) ok = RemoveAt(*folder, child, depth + 1) && ok;
  }  // closed before its removal
  if (!ok) return false;
  if (parent.RemoveChildFolder(name) || Gone(parent, name)) return true;
  // A read-only folder keeps its place: its attribute goes, then the folder.
  parent.ClearChildReadOnly(name);
  return parent.RemoveChildFolder(name) || Gone(parent, name);
}

}  // namespace

std::vector<std::wstring> FolderEntries(const platform::Folder& folder) { return folder.ChildNames(); }

bool RemoveEntryTree(const platform::Folder& folder, const std::wstring& name) {
  if (name.empty() || IsDotName(name) || name.find_first_of(L"/\\:") != std::wstring::npos) return false;
  return RemoveAt(folder, name, 0);
}

}  // namespace unists
