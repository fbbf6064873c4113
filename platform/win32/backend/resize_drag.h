#pragma once
// A top-level window sized with the pointer by one of its edges or corners: the backend runs this
// drag itself, since our windows have no sizing frame for the system to drag. The edge the
// pointer holds follows it; the opposite edges stay; the window never gets smaller than its
// minimum tracking size (nor smaller than one pixel); a window the program made smaller than that
// minimum does not grow by it. Plain logic.
#include "platform/types.h"

namespace platform::win32 {

struct ResizeDrag {
  int edge = 0;      // 0: no drag; 1 left, 2 right, 3 top, 4 top-left, 5 top-right, 6 bottom,
                     // 7 bottom-left, 8 bottom-right
  RECT start{};      // the window's screen rectangle when the drag began
  POINT grab{};      // the pointer then (screen)
  SIZE minimum{};    // 0 in a dimension: no limit
};

// The window's rectangle for the pointer at `pointer` (screen coordinates).
RECT ResizeDragRect(const ResizeDrag& drag, POINT pointer);

}  // namespace platform::win32
