/*
 * Keeps a clip region as a list of non-overlapping rectangles. Intersect is the base step.
 * Subtract splits each rectangle around a cut, and Unite adds only what is left of a new rectangle
 * after every held rectangle has been subtracted from it. IntersectWith clips each piece, so every
 * operation keeps the pieces disjoint.
 */
#include "core/clip_rects.h"

#include <algorithm>

namespace platform::draw {

RECT Intersect(const RECT& a, const RECT& b) {
  // Example: {0,0,10,10} and {5,5,20,20} give {5,5,10,10}; rectangles that only touch or miss each
  // other come out empty and are returned as RECT{}.
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.IsEmpty()) return RECT{};
  return r;
}

void Subtract(RectList& region, const RECT& cut) {
  if (cut.IsEmpty()) return;
  RectList out;
  out.reserve(region.size() + 4);
  for (const RECT& r : region) {
    const RECT hit = Intersect(r, cut);
    if (hit.IsEmpty()) {
      out.push_back(r);
      continue;
    }
    // Up to four pieces: the bands above and below the cut, then left and right of it.
    if (r.top < hit.top) out.push_back(RECT{r.left, r.top, r.right, hit.top});
    if (hit.bottom < r.bottom) out.push_back(RECT{r.left, hit.bottom, r.right, r.bottom});
    // The side pieces span only the rows of the hit, so they never overlap the full-width bands
    // above and below it.
    if (r.left < hit.left) out.push_back(RECT{r.left, hit.top, hit.left, hit.bottom});
    if (hit.right < r.right) out.push_back(RECT{hit.right, hit.top, r.right, hit.bottom});
  }
  region = std::move(out);
}

void Unite(RectList& region, const RECT& add) {
  RectList fresh;
  if (!add.IsEmpty()) fresh.push_back(add);
  for (const RECT& held : region) {
    if (fresh.empty()) return;
    Subtract(fresh, held);
  }
  region.insert(region.end(), fresh.begin(), fresh.end());
}

RECT Bounds(const RectList& region) {
  if (region.empty()) return RECT{};
  RECT b = region.front();
  for (const RECT& r : region) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

void IntersectWith(RectList& region, const RECT& r) {
  RectList out;
  for (const RECT& piece : region) {
    const RECT hit = Intersect(piece, r);
    if (!hit.IsEmpty()) out.push_back(hit);
  }
  region = std::move(out);
}

}  // namespace platform::draw
