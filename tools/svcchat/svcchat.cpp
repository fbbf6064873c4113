// Stand-in customer-service module: it accepts the calls and opens no connection. It reports
// itself ready only for a non-empty host, never calls back, and gives no chat page.
#include "svcchat.h"

#include <atomic>

namespace {
std::atomic<svcchat_callback> g_callback{nullptr};
}

extern "C" {

__attribute__((visibility("default"))) unsigned char init(const char* host, const char*, const char*, const char*,
                                                           const char*, const char*, const char*, const char*,
                                                           const char*, const char*) {
  return host && *host ? 1 : 0;
}

__attribute__((visibility("default"))) void ongetlok(svcchat_callback callback) { g_callback.store(callback); }

__attribute__((visibility("default"))) unsigned char setacc(const char*, const char*, const char*, const char*) {
  return 1;
}

__attribute__((visibility("default"))) const char* setlnk(const char*, const char*, const char*, const char*,
                                                          const char*) {
  return "";
}
}
