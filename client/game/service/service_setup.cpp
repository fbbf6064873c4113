// Kept alone in its file so that a test program can link its own Build in its place.
#include "service_setup.h"

#include "build_settings.h"
#include "heartbeat.h"
#include "platform/app.h"
#include "platform/text.h"
#include "service_module.h"

namespace game_service {

ServiceSetup ServiceSetup::Build() {
  ServiceSetup setup;
  setup.modulePath = platform::GetProgramFolder() + platform::Utf8ToWide(kModuleFileName);
  setup.serviceHost = DKMR_SERVICE_HOST;
  setup.heartbeatHost = DKMR_HEARTBEAT_HOST;
  setup.heartbeatPeriodMs = kHeartbeatPeriodMs;
  return setup;
}

}  // namespace game_service
