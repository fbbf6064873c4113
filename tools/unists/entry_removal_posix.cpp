// Entry removal with the *at() calls, relative to open folders, so that a path is never
// resolved again once a level has been opened.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "entry_removal.h"
#include "platform/text.h"

namespace unists {
namespace {

// Deeper trees than this are left as they are rather than risk the stack.
constexpr int kMaxDepth = 128;

bool IsDotName(const char* n) { return n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0')); }

std::vector<std::string> Names(int dirFd) {
  std::vector<std::string> out;
  int fd = ::dup(dirFd);
  if (fd < 0) return out;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return out;
  }
  ::rewinddir(dir);
  while (dirent* e = ::readdir(dir)) {
    if (!IsDotName(e->d_name)) out.emplace_back(e->d_name);
  }
  ::closedir(dir);
  return out;
}

bool Gone() { return errno == ENOENT; }

bool RemoveAt(int parentFd, dev_t device, const std::string& name, int depth) {
  struct stat st;
  if (::fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Gone();
  if (!S_ISDIR(st.st_mode)) return ::unlinkat(parentFd, name.c_str(), 0) == 0 || Gone();
  // Another file system mounted here is not ours to empty.
  if (st.st_dev != device || depth >= kMaxDepth) return false;
  int fd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // Replaced by a link or a file since the look: remove that itself.
    if (errno == ELOOP || errno == ENOTDIR) return ::unlinkat(parentFd, name.c_str(), 0) == 0 || Gone();
    return Gone();
  }
  bool ok = true;
  for (const std::string& child : Names(fd)) ok = RemoveAt(fd, device, child, depth + 1) && ok;
  ::close(fd);
  return ok && (::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) == 0 || Gone());
}

}  // namespace

std::vector<std::wstring> FolderEntries(const platform::Folder& folder) {
  std::vector<std::wstring> out;
  for (const std::string& n : Names(folder.native())) out.push_back(platform::Utf8ToWide(n));
  return out;
}

bool RemoveEntryTree(const platform::Folder& folder, const std::wstring& name) {
  std::string n = platform::WideToUtf8(name);
  if (n.empty() || IsDotName(n.c_str()) || n.find('/') != std::string::npos) return false;
  struct stat self;
  if (::fstat(folder.native(), &self) != 0) return false;
  return RemoveAt(folder.native(), self.st_dev, n, 0);
}

}  // namespace unists
