// The version the programs are told: the system's, or the one a test set.
#include <mutex>

#include "core/osversion_system.h"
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
  return ReadSystemVersion(info);
}

void SetVersionForTesting(std::optional<OSVERSIONINFO> info) {
  std::lock_guard lock(g_mutex);
  g_override = info;
}

}  // namespace platform
