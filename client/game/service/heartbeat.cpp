/*
 * Runs the heartbeat on a detached thread that shares a HeartbeatControl with the Heartbeat object
 * through shared_ptr, so either side may end first. Stop sets the stop flag under the mutex,
 * raises cancel for a fetch under way and wakes the wait. The thread checks the flag before each
 * fetch and during each wait, and marks itself finished on the way out.
 */
#include "heartbeat.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "common/http_client.h"
#include "heartbeat_rules.h"

namespace game_service {

struct HeartbeatControl {
  std::mutex mutex;
  std::condition_variable wake;
  bool stopped = false;
  std::atomic<bool> cancel{false};  // abandons a fetch under way
  std::atomic<bool> finished{false};
};

namespace {

void RunHeartbeat(std::shared_ptr<HeartbeatControl> control, std::wstring url, unsigned periodMs,
                  std::shared_ptr<ServiceState> state);

}  // namespace

Heartbeat::Heartbeat(std::wstring url, unsigned periodMs, std::shared_ptr<ServiceState> state)
    : control_(std::make_shared<HeartbeatControl>()) {
  // Detached, so the destructor never joins. The thread's own copy of control_ keeps the shared
  // block alive after the Heartbeat is gone.
  std::thread(RunHeartbeat, control_, std::move(url), periodMs, std::move(state)).detach();
}

Heartbeat::~Heartbeat() { Stop(); }

void Heartbeat::Stop() {
  {
    std::lock_guard lock(control_->mutex);
    control_->stopped = true;
  }
  control_->cancel = true;
  control_->wake.notify_all();
}

bool Heartbeat::Finished() const { return control_->finished; }

namespace {

void RunHeartbeat(std::shared_ptr<HeartbeatControl> control, std::wstring url, unsigned periodMs,
                  std::shared_ptr<ServiceState> state) {
  {
    CHttpClient::Options options;
    options.cancel = &control->cancel;
    CHttpClient client(options);
    for (;;) {
      {
        std::lock_guard lock(control->mutex);
        if (control->stopped) break;
      }
      // The window's flag is checked on every round as well, so clearing heartbeatRun ends the
      // loop at its next pass.
      if (state->heartbeatRun != 1) break;
      std::wstring answer;
      client.FetchText(url, answer);  // a failed fetch leaves the answer empty
      if (!HeartbeatGoesOn(answer)) break;
      std::unique_lock lock(control->mutex);
      // The predicate makes a Stop that came before the wait began end it at once. Otherwise, with
      // 60000 ms, one fetch is made per minute.
      if (control->wake.wait_for(lock, std::chrono::milliseconds(periodMs), [&] { return control->stopped; })) break;
    }
  }
  // Set after the client's scope has closed, so finished turns true only once the client is
  // destroyed.
  control->finished = true;
}

}  // namespace

}  // namespace game_service
