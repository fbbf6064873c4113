#include <sys/utsname.h>

#include <cstdio>
#include <mutex>

#include "platform/osversion.h"

namespace platform {
namespace {

std::mutex g_mutex;
std::optional<OSVERSIONINFO> g_override;

}  // namespace

BOOL GetVersionEx(OSVERSIONINFO* info) {
  if (!info) return FALSE;
  {
    std::lock_guard lock(g_mutex);
    if (g_override) {
      *info = *g_override;
      return TRUE;
    }
  }
  utsname u;
  if (::uname(&u) != 0) return FALSE;
  unsigned major = 0, minor = 0, build = 0;
  std::sscanf(u.release, "%u.%u.%u", &major, &minor, &build);
  *info = OSVERSIONINFO{major, minor, build, VER_PLATFORM_POSIX};
  return TRUE;
}

void SetVersionForTesting(std::optional<OSVERSIONINFO> info) {
  std::lock_guard lock(g_mutex);
  g_override = info;
}

}  // namespace platform
