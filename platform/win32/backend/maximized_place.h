#pragma once
// Where a maximised top-level window of ours goes: the work area of its monitor (the monitor less
// the task bar and other docked bars). Our windows have no caption, and the system would otherwise
// maximise such a window over the whole monitor, covering the task bar. Plain logic.
#include "platform/types.h"

namespace platform::win32 {

struct MaximizedPlace {
  POINT position{};  // relative to the monitor's top-left corner, as the system takes it
  SIZE size{};
};

// The place for a window on the monitor `monitor` whose work area is `work` (both in desktop
// coordinates). A work area that is empty or not inside the monitor counts as the whole monitor.
MaximizedPlace MaximizedPlaceOn(const RECT& monitor, const RECT& work);

}  // namespace platform::win32
