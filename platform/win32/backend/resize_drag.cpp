/*
 * Computes a dragged window's rectangle from its rectangle and the pointer at the start of the
 * drag and the pointer now. A move shifts all four edges by the pointer's offset. A sizing drag
 * moves only the edges its code names, each clamped so the size stays at least its limit, and any
 * other code returns the start rectangle.
 */
#include "win32/backend/resize_drag.h"

#include <algorithm>

namespace platform::win32 {
namespace {

bool MovesLeft(int edge) { return edge == 1 || edge == 4 || edge == 7; }
bool MovesRight(int edge) { return edge == 2 || edge == 5 || edge == 8; }
bool MovesTop(int edge) { return edge == 3 || edge == 4 || edge == 5; }
bool MovesBottom(int edge) { return edge == 6 || edge == 7 || edge == 8; }

}  // namespace

RECT ResizeDragRect(const ResizeDrag& drag, POINT pointer) {
  RECT r = drag.start;
  const LONG dx = pointer.x - drag.grab.x, dy = pointer.y - drag.grab.y;
  if (drag.edge == kMoveDrag) return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
  if (drag.edge < 1 || drag.edge > 8) return r;
  // A window the program made smaller than its minimum may stay that small, never grows by it.
  const auto limit = [](LONG minimum, LONG size) { return std::max<LONG>(minimum > 0 ? std::min(minimum, size) : 1, 1); };
  const LONG minWidth = limit(drag.minimum.cx, drag.start.Width());
  const LONG minHeight = limit(drag.minimum.cy, drag.start.Height());
  // For example, a minimum width of 200 with a start of 0..150 gives a limit of 150, so dragging
  // the left edge +100 gives left = min(100, 150 - 150) = 0.
  if (MovesLeft(drag.edge)) r.left = std::min<LONG>(r.left + dx, r.right - minWidth);
  if (MovesRight(drag.edge)) r.right = std::max<LONG>(r.right + dx, r.left + minWidth);
  if (MovesTop(drag.edge)) r.top = std::min<LONG>(r.top + dy, r.bottom - minHeight);
  if (MovesBottom(drag.edge)) r.bottom = std::max<LONG>(r.bottom + dy, r.top + minHeight);
  return r;
}

}  // namespace platform::win32
