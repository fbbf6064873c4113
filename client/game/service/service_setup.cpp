// Kept alone in its file so that a test program can link its own Build in its place.
#include "service_setup.h"

#include "heartbeat.h"
#include "platform/app.h"
#include "platform/text.h"
#include "service_module.h"
#include "site/site_links.h"

namespace game_service {

ServiceSetup ServiceSetup::Build() {
  ServiceSetup setup;
  setup.modulePath = platform::GetProgramFolder() + platform::Utf8ToWide(kModuleFileName);
  setup.serviceHost = site::ServiceHost();
  setup.heartbeatHost = site::HeartbeatHost();
  setup.heartbeatPeriodMs = kHeartbeatPeriodMs;
  return setup;
}

}  // namespace game_service
