/*
 * Offsets the area's corner by half the spare width and height, never letting it leave the area.
 */
#include "launcher_position.h"

#include <algorithm>

platform::POINT CenteredOnWorkArea(const platform::RECT& workArea, platform::SIZE size) {
  int x = workArea.left + (workArea.Width() - size.cx) / 2;
  int y = workArea.top + (workArea.Height() - size.cy) / 2;
  return platform::POINT{std::max(x, static_cast<int>(workArea.left)), std::max(y, static_cast<int>(workArea.top))};
}
