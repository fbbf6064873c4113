#pragma once
// Rectangle sets for clipping: a region kept as disjoint rectangles, cut and narrowed by
// rectangles. Plain logic, shared by the drawing code that clips pixel loops and GDI+ calls.
#include <vector>

#include "platform/types.h"

namespace platform::draw {

using RectList = std::vector<RECT>;

// The part of `a` inside `b` (empty when they do not meet).
RECT Intersect(const RECT& a, const RECT& b);

// Removes `cut` from every rectangle of `region`; the result stays disjoint.
void Subtract(RectList& region, const RECT& cut);

// Keeps only the parts of `region` inside `r`.
void IntersectWith(RectList& region, const RECT& r);

}  // namespace platform::draw
