// Moving a top-level, or sizing it by an edge or corner: which edges follow the pointer, and the
// minimum.
#include <gtest/gtest.h>

#include "win32/backend/resize_drag.h"

using platform::POINT;
using platform::RECT;
using platform::SIZE;
using platform::win32::ResizeDrag;
using platform::win32::ResizeDragRect;

TEST(ResizeDrag, EachEdgeMovesOnlyItsOwnSidesAndAMoveMovesAll) {
  const RECT start{100, 100, 400, 300};
  const POINT grab{250, 200};
  const POINT pointer{270, 230};  // 20 right, 30 down
  struct Case {
    int edge;
    RECT expected;
  } cases[] = {
      {1, {120, 100, 400, 300}}, {2, {100, 100, 420, 300}}, {3, {100, 130, 400, 300}},
      {4, {120, 130, 400, 300}}, {5, {100, 130, 420, 300}}, {6, {100, 100, 400, 330}},
      {7, {120, 100, 400, 330}}, {8, {100, 100, 420, 330}}, {0, {100, 100, 400, 300}},
      {platform::win32::kMoveDrag, {120, 130, 420, 330}}, {10, {100, 100, 400, 300}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResizeDragRect(ResizeDrag{c.edge, start, grab, SIZE{}}, pointer), c.expected) << "edge " << c.edge;
  }
}

TEST(ResizeDrag, StopsAtTheMinimumButNeverGrowsASmallerWindow) {
  const RECT start{100, 100, 400, 300};  // 300 x 200
  // Dragged far past the opposite edges.
  EXPECT_EQ(ResizeDragRect(ResizeDrag{8, start, POINT{400, 300}, SIZE{250, 150}}, POINT{0, 0}), (RECT{100, 100, 350, 250}));
  EXPECT_EQ(ResizeDragRect(ResizeDrag{4, start, POINT{100, 100}, SIZE{250, 150}}, POINT{900, 900}), (RECT{150, 150, 400, 300}));
  // No minimum: one pixel is left.
  EXPECT_EQ(ResizeDragRect(ResizeDrag{2, start, POINT{400, 200}, SIZE{}}, POINT{-50, 200}), (RECT{100, 100, 101, 300}));
  // The program made the window smaller than its minimum: it keeps that size as its limit.
  EXPECT_EQ(ResizeDragRect(ResizeDrag{2, start, POINT{400, 200}, SIZE{500, 0}}, POINT{390, 200}), (RECT{100, 100, 400, 300}));
  EXPECT_EQ(ResizeDragRect(ResizeDrag{2, start, POINT{400, 200}, SIZE{500, 0}}, POINT{450, 200}), (RECT{100, 100, 450, 300}));
}
