/*
 * Supplies the log host for test programs, taking the first non-empty of three: the host set under
 * the mutex, the DKMR_TEST_LOG_SITE environment variable widened from UTF-8, and the build
 * setting.
 */
#include "common/testing/log_site_for_tests.h"

#include <cstdlib>
#include <mutex>

#include "build_settings.h"
#include "common/log_site.h"
#include "platform/text.h"

namespace {

std::mutex g_mutex;
std::wstring g_host;

}  // namespace

void SetUsageLogHostForTests(const std::wstring& host) {
  std::lock_guard lock(g_mutex);
  g_host = host;
}

std::wstring UsageLogHost() {
  {
    std::lock_guard lock(g_mutex);
    // The mutex is released before reading the environment.
    if (!g_host.empty()) return g_host;
  }
  if (const char* env = std::getenv("DKMR_TEST_LOG_SITE"); env && *env) return platform::Utf8ToWide(env);
  return platform::Utf8ToWide(DKMR_LOG_SITE);
}
