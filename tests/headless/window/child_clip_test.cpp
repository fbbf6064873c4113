// A window that clips its children paints only where no visible child covers it, and paints the
// place again once a child leaves it (hidden, moved, destroyed).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/draw.h"
#include "platform/headless.h"
#include "platform/window.h"

using namespace platform;

namespace {

constexpr ARGB kParentColor = 0xFF2040A0;
constexpr RECT kChildRect{40, 30, 140, 90};
const POINT kUnderChild{60, 50};
const POINT kBesideChild{10, 10};

class Painter : public CWnd {
 public:
  int paints = 0;
  ARGB color = kParentColor;
  // Paints over the whole surface; what the platform lets through is what the test reads.
  void OnPaint() override {
    CPaintDC dc(this);
    Graphics g(dc.surface());
    g.FillRect(RECT{0, 0, 300, 200}, color);
    ++paints;
  }
  BOOL OnEraseBkgnd() override { return TRUE; }
};

ARGB Shown(headless::HeadlessBackend& desk, HWND h, POINT p) {
  const headless::WindowView* view = desk.View(h);
  return view && view->picture ? view->picture->Pixel(p.x, p.y) : 0;
}

struct ParentAndChild {
  headless::HeadlessBackend& desk = headless::Install();
  Painter parent;
  CWnd* child = new CWnd;
  explicit ParentAndChild(DWORD parentStyle) {
    EXPECT_TRUE(parent.CreateEx(0, L"parent", WS_POPUP | parentStyle, RECT{0, 0, 300, 200}, nullptr));
    EXPECT_TRUE(child->CreateEx(0, L"", WS_CHILD | WS_VISIBLE, kChildRect, &parent));
    parent.ShowWindow(SW_SHOW);
    desk.Pump();
  }
  ~ParentAndChild() { delete child; }
};

TEST(ClipChildren, ParentLeavesTheVisibleChildsAreaUnpainted) {
  ParentAndChild s(WS_CLIPCHILDREN);
  EXPECT_EQ(Shown(s.desk, s.parent.m_hWnd, kBesideChild), kParentColor);
  EXPECT_NE(Shown(s.desk, s.parent.m_hWnd, kUnderChild), kParentColor);
  // The child's corner pixels are inside its rectangle; the pixel just outside is painted.
  EXPECT_EQ(Shown(s.desk, s.parent.m_hWnd, POINT{kChildRect.right, kChildRect.bottom}), kParentColor);
  EXPECT_NE(Shown(s.desk, s.parent.m_hWnd, POINT{kChildRect.right - 1, kChildRect.bottom - 1}), kParentColor);
}

TEST(ClipChildren, ParentWithoutTheStylePaintsUnderItsChildren) {
  ParentAndChild s(0);
  EXPECT_EQ(Shown(s.desk, s.parent.m_hWnd, kUnderChild), kParentColor);
}

// What a child does that uncovers part of its parent.
struct Leaving {
  const char* what;
  std::function<void(ParentAndChild&)> leave;
  POINT uncovered;
};

void PrintTo(const Leaving& l, std::ostream* os) { *os << l.what; }

class ChildLeaves : public ::testing::TestWithParam<Leaving> {};

TEST_P(ChildLeaves, TheUncoveredPlaceIsPaintedAgain) {
  ParentAndChild s(WS_CLIPCHILDREN);
  ASSERT_NE(Shown(s.desk, s.parent.m_hWnd, GetParam().uncovered), kParentColor);
  GetParam().leave(s);
  s.desk.Pump();
  EXPECT_EQ(Shown(s.desk, s.parent.m_hWnd, GetParam().uncovered), kParentColor);
}

INSTANTIATE_TEST_SUITE_P(
    Child, ChildLeaves,
    ::testing::Values(Leaving{"Hidden", [](ParentAndChild& s) { s.child->ShowWindow(SW_HIDE); }, kUnderChild},
                      Leaving{"Moved", [](ParentAndChild& s) { s.child->MoveWindow(150, 100, 100, 60, FALSE); }, kUnderChild},
                      Leaving{"Shrunk", [](ParentAndChild& s) { s.child->MoveWindow(40, 30, 10, 10, FALSE); }, kUnderChild},
                      Leaving{"Destroyed", [](ParentAndChild& s) { s.child->DestroyWindow(); }, kUnderChild}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ClipChildren, ASetClipStaysInsideThePaintArea) {
  headless::HeadlessBackend& desk = headless::Install();
  struct ClipPainter : Painter {
    void OnPaint() override {
      CPaintDC dc(this);
      Graphics g(dc.surface());
      g.SetClip(RECT{0, 0, 100, 100});  // overlaps the child
      g.FillRect(RECT{0, 0, 300, 200}, color);
      g.ResetClip();  // back to the paint area, not to the whole surface
      g.FillRect(RECT{200, 0, 300, 200}, color);
      g.FillRect(RECT{60, 50, 61, 51}, 0xFF00FF00);
    }
  } parent;
  ASSERT_TRUE(parent.CreateEx(0, L"parent", WS_POPUP | WS_CLIPCHILDREN, RECT{0, 0, 300, 200}, nullptr));
  CWnd child;
  ASSERT_TRUE(child.CreateEx(0, L"", WS_CHILD | WS_VISIBLE, kChildRect, &parent));
  parent.ShowWindow(SW_SHOW);
  desk.Pump();
  EXPECT_EQ(Shown(desk, parent.m_hWnd, POINT{10, 10}), kParentColor);
  EXPECT_NE(Shown(desk, parent.m_hWnd, POINT{120, 10}), kParentColor);  // outside SetClip
  EXPECT_EQ(Shown(desk, parent.m_hWnd, POINT{250, 10}), kParentColor);
  EXPECT_NE(Shown(desk, parent.m_hWnd, kUnderChild), kParentColor);
  EXPECT_NE(Shown(desk, parent.m_hWnd, POINT{60, 50}), ARGB{0xFF00FF00});
}

}  // namespace
