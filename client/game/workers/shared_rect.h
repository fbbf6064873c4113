#pragma once
// A rectangle that the window and a worker thread both read and write.
#include <mutex>

#include "platform/types.h"

namespace game_workers {

class SharedRect {
 public:
  explicit SharedRect(const platform::RECT& r = {}) : rect_(r) {}
  platform::RECT Get() const {
    std::lock_guard lock(mutex_);
    return rect_;
  }
  void Set(const platform::RECT& r) {
    std::lock_guard lock(mutex_);
    rect_ = r;
  }

 private:
  mutable std::mutex mutex_;
  platform::RECT rect_;
};

}  // namespace game_workers
