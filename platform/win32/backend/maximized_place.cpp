// The place of a maximised window: its monitor's work area.
#include "win32/backend/maximized_place.h"

namespace platform::win32 {

MaximizedPlace MaximizedPlaceOn(const RECT& monitor, const RECT& work) {
  const bool usable = work.right > work.left && work.bottom > work.top && work.left >= monitor.left &&
                      work.top >= monitor.top && work.right <= monitor.right && work.bottom <= monitor.bottom;
  const RECT& area = usable ? work : monitor;
  return MaximizedPlace{POINT{area.left - monitor.left, area.top - monitor.top},
                        SIZE{area.right - area.left, area.bottom - area.top}};
}

}  // namespace platform::win32
