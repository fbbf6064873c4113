// A paint draws only inside the window's update region: the rectangles invalidated since the last
// paint, each as it is, not their bounding box. What others drew elsewhere stays.
#include <gtest/gtest.h>

#include <vector>

#include "platform/draw.h"
#include "platform/headless.h"
#include "platform/window.h"

using namespace platform;

namespace {

constexpr ARGB kOld = 0xFF2040A0;
constexpr ARGB kNew = 0xFFC08020;

// Paints over the whole surface; what the platform lets through is what the tests read.
class Painter : public CWnd {
 public:
  ARGB color = kOld;
  std::vector<RECT> painted;
  void OnPaint() override {
    CPaintDC dc(this);
    Graphics g(dc.surface());
    g.Clear(color);
    painted.push_back(dc.m_rcPaint);
  }
  BOOL OnEraseBkgnd() override { return TRUE; }
};

struct Shown {
  headless::HeadlessBackend& desk = headless::Install();
  Painter window;
  Shown() {
    EXPECT_TRUE(window.CreateEx(0, L"painted", WS_POPUP, RECT{0, 0, 300, 200}, nullptr));
    window.ShowWindow(SW_SHOW);
    desk.Pump();
    window.color = kNew;
  }
  ARGB At(int x, int y) { return desk.PixelAt(window.m_hWnd, x, y); }
};

TEST(PaintRegion, SeparateRectanglesRepaintOnlyThemselves) {
  Shown s;
  ASSERT_EQ(s.At(150, 100), kOld);
  const RECT left{10, 10, 40, 40}, right{200, 150, 260, 190};
  s.window.InvalidateRect(&left, FALSE);
  s.window.InvalidateRect(&right, FALSE);
  s.desk.Pump();
  struct Case {
    POINT at;
    ARGB want;
  } cases[] = {
      {{10, 10}, kNew},   {{39, 39}, kNew},  {{200, 150}, kNew}, {{259, 189}, kNew},
      {{40, 40}, kOld},   {{150, 100}, kOld}, {{199, 149}, kOld}, {{30, 180}, kOld},
      {{250, 20}, kOld},  {{260, 190}, kOld},
  };
  for (const Case& c : cases) EXPECT_EQ(s.At(c.at.x, c.at.y), c.want) << c.at.x << "," << c.at.y;
  // The paint is told the bounding box, as the system's paint structure does.
  ASSERT_FALSE(s.window.painted.empty());
  EXPECT_EQ(s.window.painted.back(), (RECT{10, 10, 260, 190}));
}

TEST(PaintRegion, WhatAnotherThreadDrewOutsideTheRegionStays) {
  Shown s;
  constexpr ARGB kDrawn = 0xFF10E010;
  {
    CWindowDC dc(s.window.m_hWnd);
    ASSERT_TRUE(dc.ok());
    Graphics g(dc.surface());
    g.FillRect(RECT{100, 100, 116, 116}, kDrawn);
  }
  // Around the drawing, not over it.
  for (const RECT& r : {RECT{96, 96, 120, 100}, RECT{96, 116, 120, 120}, RECT{96, 100, 100, 116}, RECT{116, 100, 120, 116}}) {
    s.window.InvalidateRect(&r, FALSE);
  }
  s.desk.Pump();
  EXPECT_EQ(s.At(108, 108), kDrawn);
  EXPECT_EQ(s.At(100, 100), kDrawn);
  EXPECT_EQ(s.At(98, 98), kNew);
  EXPECT_EQ(s.At(117, 117), kNew);
  s.window.Invalidate(FALSE);
  s.desk.Pump();
  EXPECT_EQ(s.At(108, 108), kNew);
}

TEST(PaintRegion, AResizedWindowPaintsAllOfItsNewSurface) {
  Shown s;
  s.window.MoveWindow(0, 0, 400, 300, FALSE);
  const RECT corner{0, 0, 10, 10};
  s.window.InvalidateRect(&corner, FALSE);
  s.desk.Pump();
  EXPECT_EQ(s.At(5, 5), kNew);
  EXPECT_EQ(s.At(350, 250), kNew);
}

}  // namespace
