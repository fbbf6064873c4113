/*
 * Both the environment check and the set of written names are function statics, so the variable is
 * read on the first call only.
 */
#include "gtk/startup_trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>

namespace platform::gtk {

void TraceStartup(const char* milestone) {
  static const bool enabled = std::getenv("DKMR_STARTUP_TRACE") != nullptr;
  if (!enabled) return;
  static std::set<std::string> seen;
  if (!seen.insert(milestone).second) return;
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // For example, 2 s and 500 ns print as 2000000500.
  std::fprintf(stderr, "%s %lld\n", milestone, static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
  std::fflush(stderr);
}

}  // namespace platform::gtk
