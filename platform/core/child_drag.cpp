/*
 * Moves a dragged child's rectangle by how far the pointer has travelled since the grab, with both
 * points first clamped inside the parent, so travel beyond the parent's edges adds nothing.
 */
#include "child_drag.h"

#include <algorithm>

namespace platform {
namespace {

POINT InsideParent(POINT p, SIZE parent) {
  // The largest coordinate is one less than the size; a parent of zero or negative size clamps
  // every point to 0.
  const LONG maxX = std::max<LONG>(parent.cx - 1, 0);
  const LONG maxY = std::max<LONG>(parent.cy - 1, 0);
  return POINT{std::clamp<LONG>(p.x, 0, maxX), std::clamp<LONG>(p.y, 0, maxY)};
}

}  // namespace

// Example: in a 100 by 100 parent, grab (10,10) and pointer (150,5) become (10,10) and (99,5), so
// the start rectangle shifts by 89 and -5.
RECT ChildDragRect(const ChildDrag& drag, POINT pointer) {
  const POINT from = InsideParent(drag.grab, drag.parent);
  const POINT to = InsideParent(pointer, drag.parent);
  const LONG dx = to.x - from.x, dy = to.y - from.y;
  return RECT{drag.start.left + dx, drag.start.top + dy, drag.start.right + dx, drag.start.bottom + dy};
}

}  // namespace platform
