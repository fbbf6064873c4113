#include "worker_link.h"

#include <chrono>

#include "platform/window.h"

namespace game_workers {

void WorkerLink::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  wake_.notify_all();
}

bool WorkerLink::Stopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}

bool WorkerLink::Sleep(unsigned ms) {
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopped_; });
  return !stopped_;
}

bool WorkerLink::Touch(const std::function<void()>& step) {
  std::lock_guard lock(mutex_);
  if (stopped_) return false;
  step();
  return true;
}

bool WorkerLink::OnUiThread(std::function<void()> step) {
  unsigned long ticket;
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return false;
    ticket = ++asked_;
  }
  bool ran = false;
  auto self = shared_from_this();
  platform::RunOnUiThread([self, ticket, &ran, step = std::move(step)] {
    {
      std::lock_guard lock(self->mutex_);
      // A stopped link's worker no longer waits for this (and `ran` may be gone with it).
      if (self->stopped_) return;
      step();
      ran = true;
      self->answered_ = ticket;
    }
    self->wake_.notify_all();
  });
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [&] { return stopped_ || answered_ >= ticket; });
  return ran;  // read under the lock: the step writes it under the lock too
}

}  // namespace game_workers
