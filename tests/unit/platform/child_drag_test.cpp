// A child window dragged inside its parent follows the pointer as far as the parent reaches.
#include <gtest/gtest.h>

#include "core/child_drag.h"

using namespace platform;

namespace {

TEST(ChildDrag, FollowsThePointerInsideTheParent) {
  // An 831 x 673 child at (84, 13) in a 1000 x 700 parent, grabbed at (300, 20).
  const ChildDrag drag{nullptr, RECT{84, 13, 915, 686}, POINT{300, 20}, SIZE{1000, 700}};
  struct Case {
    const char* name;
    POINT pointer;
    RECT rect;
  } cases[] = {
      {"not moved", {300, 20}, {84, 13, 915, 686}},
      {"right and down", {350, 60}, {134, 53, 965, 726}},
      {"left and up", {250, 10}, {34, 3, 865, 676}},
      {"pointer left of the parent counts as its left edge", {-500, 20}, {-216, 13, 615, 686}},
      {"pointer above the parent counts as its top row", {300, -40}, {84, -7, 915, 666}},
      {"pointer right of the parent counts as its last column", {5000, 20}, {783, 13, 1614, 686}},
      {"pointer below the parent counts as its last row", {300, 9999}, {84, 692, 915, 1365}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChildDragRect(drag, c.pointer), c.rect) << c.name;
  }
}

TEST(ChildDrag, GrabOutsideTheParentCountsFromItsEdge) {
  // A grab the parent does not show (the child hangs out of it) starts at the nearest edge, so
  // the first move does not jump.
  const ChildDrag drag{nullptr, RECT{-100, 0, 100, 50}, POINT{-40, 10}, SIZE{400, 300}};
  EXPECT_EQ(ChildDragRect(drag, POINT{0, 10}), (RECT{-100, 0, 100, 50}));
  EXPECT_EQ(ChildDragRect(drag, POINT{30, 10}), (RECT{-70, 0, 130, 50}));
  // An empty parent keeps the child where it is.
  const ChildDrag none{nullptr, RECT{5, 5, 10, 10}, POINT{7, 7}, SIZE{0, 0}};
  EXPECT_EQ(ChildDragRect(none, POINT{100, 100}), (RECT{5, 5, 10, 10}));
}

}  // namespace
