#pragma once
// The GTK desktop's browser engine hands a key event that its page did not use back to the
// top-level window, as the same event once more (same time stamp, same key), so that the
// window's own shortcuts can act on it. The window has had that event already: this tells such
// an event apart from a new one (a held key's repeats and its release carry times of their own).
#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

class ReturnedKeys {
 public:
  // Called for each key event reaching the window: true when the same event (press or release,
  // time stamp, key) came before. An event without a time stamp (0) is always new.
  bool Returned(bool press, std::uint32_t time, unsigned key) {
    if (time == 0) return false;
    for (const Seen& s : seen_) {
      if (s.time == time && s.press == press && s.key == key) return true;
    }
    seen_[next_] = Seen{press, time, key};
    next_ = (next_ + 1) % seen_.size();
    return false;
  }

 private:
  struct Seen {
    bool press = false;
    std::uint32_t time = 0;
    unsigned key = 0;
  };
  // The latest events; an event comes back right after its own handling, long before eight more.
  std::array<Seen, 8> seen_{};
  std::size_t next_ = 0;
};

}  // namespace platform
