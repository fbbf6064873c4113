#pragma once
// Rectangle sets for clipping: a region kept as disjoint rectangles, grown, cut and narrowed by
// rectangles. Plain logic, shared by a window's update region and the drawing code that clips
// pixel loops and GDI+ calls.
#include <vector>

#include "platform/types.h"

namespace platform::draw {

using RectList = std::vector<RECT>;

// The part of `a` inside `b` (empty when they do not meet).
RECT Intersect(const RECT& a, const RECT& b);

// Removes `cut` from every rectangle of `region`; the result stays disjoint.
void Subtract(RectList& region, const RECT& cut);

// Adds to `region` the parts of `add` it does not hold yet; the result stays disjoint.
void Unite(RectList& region, const RECT& add);

// The smallest rectangle holding every rectangle of `region` (empty for an empty region).
RECT Bounds(const RectList& region);

// Keeps only the parts of `region` inside `r`.
void IntersectWith(RectList& region, const RECT& r);

}  // namespace platform::draw
