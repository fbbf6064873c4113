// The running program's own path, from /proc.
#include <unistd.h>

#include <climits>

#include "platform/app.h"
#include "platform/text.h"

namespace platform {

std::wstring GetModuleFileName() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return L"";
  buf[n] = '\0';
  return Utf8ToWide(buf);
}

}  // namespace platform
