/*
 * Maps points near the edges of the borderless window's client area to resize hit codes. Those
 * codes are then mapped to a cursor and to the edge the size loop drags, so the three functions
 * chain from hit test to drag.
 */
#include "resize_zones.h"

using namespace platform;

// Each zone reaches 3 pixels in from its edge (4 from the top) and 2 past the right and bottom.
// Corners are tested first, so (1, 1) gives HTTOPLEFT rather than HTLEFT or HTTOP.
LRESULT ResizeZoneAt(int R, int B, POINT p) {
  struct Zone {
    RECT rect;
    LRESULT hit;
  };
  // Tested in this order; corners first.
  const Zone zones[] = {
      {{-3, B - 3, 3, B + 2}, HTBOTTOMLEFT}, {{-3, -3, 3, 3}, HTTOPLEFT},
      {{R - 3, -3, R + 2, 3}, HTTOPRIGHT},   {{R - 3, B - 3, R + 2, B + 2}, HTBOTTOMRIGHT},
      {{-3, -3, 3, B}, HTLEFT},              {{-3, -3, R, 4}, HTTOP},
      {{-3, B - 3, R, B}, HTBOTTOM},         {{R - 3, -3, R, B}, HTRIGHT},
  };
  for (const Zone& z : zones) {
    // PtInRect excludes a rectangle's right and bottom edges, which is why the corner zones end at
    // 3 and at R + 2 or B + 2.
    if (PtInRect(z.rect, p)) return z.hit;
  }
  return HTNOWHERE;
}

int CursorForHit(LRESULT hit) {
  switch (hit) {
    case HTTOP:
    case HTBOTTOM: return IDC_SIZENS;
    case HTLEFT:
    case HTRIGHT: return IDC_SIZEWE;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return IDC_SIZENESW;
    // Any code that is not a border, HTNOWHERE included, gets the plain arrow.
    default: return IDC_ARROW;
  }
}

SizeEdge SizeEdgeForHit(LRESULT hit) {
  switch (hit) {
    case HTLEFT: return SizeEdge::Left;
    case HTRIGHT: return SizeEdge::Right;
    case HTTOP: return SizeEdge::Top;
    case HTTOPLEFT: return SizeEdge::TopLeft;
    case HTTOPRIGHT: return SizeEdge::TopRight;
    case HTBOTTOM: return SizeEdge::Bottom;
    case HTBOTTOMLEFT: return SizeEdge::BottomLeft;
    case HTBOTTOMRIGHT: return SizeEdge::BottomRight;
    default: return SizeEdge::NoEdge;
  }
}
