#pragma once
// Where the game window finds its customer-service module and hosts. The program takes the
// build's settings; tests hand in their own (a module they built, a site on another port, a
// shorter heartbeat wait).
#include <string>

namespace game_service {

struct ServiceSetup {
  std::wstring modulePath;  // the module's file
  std::string serviceHost;  // host[:port] without scheme, handed to the module's "init"
  std::string heartbeatHost;  // host[:port] without scheme, of the heartbeat address
  unsigned heartbeatPeriodMs = 60000;

  // The program's folder + "svcchat.dll", and the build's hosts.
  static ServiceSetup Build();
};

}  // namespace game_service
