/*
 * Replaces ServiceSetup::Build in test programs. The setup stored by SetServiceSetupForTests is
 * read and set under one mutex, so a test may store it while another thread builds a window.
 */
#include "game/service/testing/service_setup_for_tests.h"

#include <mutex>
#include <optional>

#include "game/service/heartbeat.h"
#include "game/service/service_module.h"
#include "platform/app.h"
#include "platform/text.h"

namespace {

std::mutex g_mutex;
std::optional<game_service::ServiceSetup> g_setup;

// Port 9 (discard) on loopback: connections are refused at once.
constexpr const char* kNowhere = "127.0.0.1:9";

}  // namespace

void SetServiceSetupForTests(const game_service::ServiceSetup& setup) {
  std::lock_guard lock(g_mutex);
  g_setup = setup;
}

namespace game_service {

ServiceSetup ServiceSetup::Build() {
  {
    std::lock_guard lock(g_mutex);
    // A copy is returned, so a later SetServiceSetupForTests affects only later builds.
    if (g_setup) return *g_setup;
  }
  ServiceSetup setup;
  setup.modulePath = platform::GetProgramFolder() + platform::Utf8ToWide(kModuleFileName);
  // Both hosts point at the same loopback address, so neither the module's init nor the heartbeat
  // gets a server to talk to.
  setup.serviceHost = kNowhere;
  setup.heartbeatHost = kNowhere;
  setup.heartbeatPeriodMs = kHeartbeatPeriodMs;
  return setup;
}

}  // namespace game_service
