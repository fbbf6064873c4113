// The game window's resize borders: which zone a point is in, its cursor and size-loop edge.
#include <gtest/gtest.h>

#include "game/resize_zones.h"

using namespace platform;

namespace {

// Pairs a client point with the hit-test code that ResizeZoneAt must return for it; the code's
// type is LRESULT.
struct ZoneCase {
  POINT p;
  LRESULT hit;
};

TEST(ResizeZones, PointsAnswerTheirZoneInTableOrder) {
  // R and B bound the window. The last inside column is x = 1299 and the last row is y = 819, and
  // (1300, 400) just past the right edge gives HTNOWHERE.
  const int R = 1300, B = 820;
  // The cases fix the strip widths. The left, right and bottom strips are three pixels wide (x
  // 0–2, x 1297–1299, y 817–819), the top strip is four rows (y 0–3) and the corners are only
  // three by three. Left beats top at (2, 3) but top beats right at (1299, 3), so the order of the
  // checks is part of the rule.
  const ZoneCase cases[] = {
      {{0, 0}, HTTOPLEFT},         {{2, 2}, HTTOPLEFT},        {{2, 3}, HTLEFT},
      {{0, 400}, HTLEFT},          {{2, 400}, HTLEFT},         {{3, 400}, HTNOWHERE},
      {{650, 0}, HTTOP},           {{650, 3}, HTTOP},          {{650, 4}, HTNOWHERE},
      {{1299, 0}, HTTOPRIGHT},     {{1297, 2}, HTTOPRIGHT},    {{1299, 3}, HTTOP},
      {{1297, 400}, HTRIGHT},      {{1299, 400}, HTRIGHT},     {{1296, 400}, HTNOWHERE},
      {{650, 817}, HTBOTTOM},      {{650, 819}, HTBOTTOM},     {{650, 816}, HTNOWHERE},
      {{0, 819}, HTBOTTOMLEFT},    {{2, 817}, HTBOTTOMLEFT},   {{1299, 819}, HTBOTTOMRIGHT},
      {{1297, 817}, HTBOTTOMRIGHT}, {{650, 400}, HTNOWHERE},   {{1300, 400}, HTNOWHERE},
  };
  for (const ZoneCase& c : cases) {
    // The message prints the point, so a failing row can be found in the table.
    EXPECT_EQ(ResizeZoneAt(R, B, c.p), c.hit) << "(" << c.p.x << ", " << c.p.y << ")";
  }
}

// Every border code maps to a cursor and to an edge for the size loop. Opposite corners share a
// diagonal cursor: NWSE for top-left and bottom-right, NESW for top-right and bottom-left. Codes
// that are not borders fall back to the arrow and NoEdge.
TEST(ResizeZones, CursorAndEdgeOfEveryCode) {
  struct Case {
    LRESULT hit;
    int cursor;
    SizeEdge edge;
  };
  using E = SizeEdge;
  const Case cases[] = {
      {HTLEFT, IDC_SIZEWE, E::Left},
      {HTRIGHT, IDC_SIZEWE, E::Right},
      {HTTOP, IDC_SIZENS, E::Top},
      {HTTOPLEFT, IDC_SIZENWSE, E::TopLeft},
      {HTTOPRIGHT, IDC_SIZENESW, E::TopRight},
      {HTBOTTOM, IDC_SIZENS, E::Bottom},
      {HTBOTTOMLEFT, IDC_SIZENESW, E::BottomLeft},
      {HTBOTTOMRIGHT, IDC_SIZENWSE, E::BottomRight},
      {HTCLIENT, IDC_ARROW, E::NoEdge},
      {HTNOWHERE, IDC_ARROW, E::NoEdge},
      {HTCAPTION, IDC_ARROW, E::NoEdge},
  };
  for (const Case& c : cases) {
    // Both mappings are checked for the same code, so a cursor can never point one way while the
    // resize moves another.
    EXPECT_EQ(CursorForHit(c.hit), c.cursor) << c.hit;
    EXPECT_EQ(SizeEdgeForHit(c.hit), c.edge) << c.hit;
  }
}

}  // namespace
