#pragma once
// The customer-service heartbeat: a worker thread that fetches the heartbeat address, and again
// after each wait, as long as every answer holds "1" and the window's heartbeat-run flag is set.
// An answer without "1" (a failed fetch answers nothing) ends it for good.
//
// Stop() (or the destructor) ends it promptly: the wait is woken and a fetch under way is
// abandoned. The worker never touches the window; the window never waits for it.
#include <functional>
#include <memory>
#include <string>

#include "service_state.h"

namespace game_service {

struct HeartbeatControl;

constexpr unsigned kHeartbeatPeriodMs = 60000;

class Heartbeat {
 public:
  // Starts the worker at once.
  Heartbeat(std::wstring url, unsigned periodMs, std::shared_ptr<ServiceState> state);
  ~Heartbeat();
  Heartbeat(const Heartbeat&) = delete;
  Heartbeat& operator=(const Heartbeat&) = delete;

  void Stop();
  // True once the worker has ended (any thread).
  bool Finished() const;

 private:
  std::shared_ptr<HeartbeatControl> control_;
};

}  // namespace game_service
