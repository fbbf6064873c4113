#pragma once
// A top-level window moved with the pointer, or sized by one of its edges or corners: the backend
// runs these drags itself, the same on every desktop (our windows have no caption or sizing frame
// for the system to drag by). A moved window follows the pointer whole. When sized, the edge the
// pointer holds follows it; the opposite edges stay; the window never gets smaller than its
// minimum tracking size (nor smaller than one pixel); a window the program made smaller than that
// minimum does not grow by it. Plain logic.
#include "platform/types.h"

namespace platform::win32 {

constexpr int kMoveDrag = 9;

struct ResizeDrag {
  int edge = 0;      // 0: no drag; 1 left, 2 right, 3 top, 4 top-left, 5 top-right, 6 bottom,
                     // 7 bottom-left, 8 bottom-right; kMoveDrag: the whole window moves
  RECT start{};      // the window's screen rectangle when the drag began
  POINT grab{};      // the pointer then (screen)
  SIZE minimum{};    // 0 in a dimension: no limit
};

// The window's rectangle for the pointer at `pointer` (screen coordinates).
RECT ResizeDragRect(const ResizeDrag& drag, POINT pointer);

}  // namespace platform::win32
