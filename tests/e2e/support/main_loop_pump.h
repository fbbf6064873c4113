#pragma once
// Running the GLib main loop in desktop tests until something has happened, or for a while.
#include <glib.h>

#include <functional>

namespace e2e {

// Runs the loop until `done` holds or `timeoutMs` has passed; returns `done()` at the end.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 15000) {
  const gint64 end = g_get_monotonic_time() + gint64{timeoutMs} * 1000;
  while (g_get_monotonic_time() < end) {
    while (g_main_context_iteration(nullptr, FALSE)) {
      if (done()) return true;
    }
    if (done()) return true;
    g_usleep(2000);
  }
  return done();
}

inline void PumpFor(int ms) { PumpUntil([] { return false; }, ms); }

}  // namespace e2e
