#pragma once
// The tie between a window and a worker thread that draws on it. The window owns the link's stop
// switch; the worker holds the link (shared) and does everything that touches the window through
// it. Once Stop() has returned, no such step runs any more, so the window may go at once: the
// worker is never joined and the user-interface thread never waits for it to finish.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace game_workers {

class WorkerLink : public std::enable_shared_from_this<WorkerLink> {
 public:
  static std::shared_ptr<WorkerLink> Create() { return std::shared_ptr<WorkerLink>(new WorkerLink); }

  // Any thread. Wakes a sleeping or waiting worker; a step under way finishes first.
  void Stop();
  bool Stopped() const;
  // Worker: waits `ms` milliseconds; false (at once) when the link is stopped.
  bool Sleep(unsigned ms);
  // Worker: runs `step` unless the link is stopped; false when it did not run. Stop() waits for a
  // step under way, so a step must be short and must not wait for the user-interface thread.
  bool Touch(const std::function<void()>& step);
  // Worker: runs `step` on the user-interface thread unless the link is stopped by then, and
  // waits until it ran or the link stopped. False when it did not run. The step must not run a
  // message loop (no message boxes).
  bool OnUiThread(std::function<void()> step);

 private:
  WorkerLink() = default;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopped_ = false;
  unsigned long asked_ = 0;     // user-interface steps asked for
  unsigned long answered_ = 0;  // and run (or dropped)
};

}  // namespace game_workers
