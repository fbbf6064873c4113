#include "gtk/browser_storage.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs.h"
#include "platform/text.h"

namespace platform::gtk {
namespace {

const char* ProgramName() { return g_get_prgname() ? g_get_prgname() : "dkmr"; }

std::string Join(const std::string& a, const std::string& b) {
  gchar* p = g_build_filename(a.c_str(), b.c_str(), nullptr);
  std::string out = p;
  g_free(p);
  return out;
}

// <base>/<program>/<name>: both levels private.
std::string PrivateFolderBelow(const char* base, const std::string& name) {
  const std::string program = Join(base, ProgramName());
  if (!CreatePrivateFolder(Utf8ToWide(program))) return {};
  const std::string folder = Join(program, name);
  if (!CreatePrivateFolder(Utf8ToWide(folder))) return {};
  return folder;
}

// An owner-only file: created empty when missing (an empty file is an empty store to the engine),
// its permissions tightened when it exists. Never follows a symbolic link.
void MakeOwnerOnlyFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077)) ::fchmod(fd, st.st_mode & 0700);
  ::close(fd);
}

}  // namespace

BrowserFolders PrepareBrowserFolders() {
  BrowserFolders f;
  f.data = PrivateFolderBelow(g_get_user_data_dir(), "webkit");
  f.cache = PrivateFolderBelow(g_get_user_cache_dir(), "webkit");
  // Where a folder could not be made private the engine still gets its usual place.
  if (f.data.empty()) f.data = Join(Join(g_get_user_data_dir(), ProgramName()), "webkit");
  if (f.cache.empty()) f.cache = Join(Join(g_get_user_cache_dir(), ProgramName()), "webkit");
  f.cookies = Join(f.data, "cookies.sqlite");
  MakeOwnerOnlyFile(f.cookies);
  return f;
}

std::string BrowserCachePath() { return Join(Join(g_get_user_cache_dir(), ProgramName()), "webkit"); }

std::string PrivateCacheFolder(const std::string& name) { return PrivateFolderBelow(g_get_user_cache_dir(), name); }

}  // namespace platform::gtk
