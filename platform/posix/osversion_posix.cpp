/*
 * Fills an OSVERSIONINFO from the kernel release string that uname reports. Parts sscanf cannot
 * read stay zero, so "6.1" gives build 0.
 */
#include <sys/utsname.h>

#include <cstdio>

#include "core/osversion_system.h"
#include "platform/osversion.h"

namespace platform {

BOOL ReadSystemVersion(OSVERSIONINFO* info) {
  utsname u;
  if (::uname(&u) != 0) return FALSE;
  unsigned major = 0, minor = 0, build = 0;
  std::sscanf(u.release, "%u.%u.%u", &major, &minor, &build);
  *info = OSVERSIONINFO{major, minor, build, VER_PLATFORM_POSIX};
  return TRUE;
}

}  // namespace platform
