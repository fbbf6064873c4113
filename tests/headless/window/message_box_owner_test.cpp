// A message box blocks its owner only: the owner's top-level window takes no input while the box
// is up and takes it again afterwards; a box without an owner leaves every window usable; a box
// whose owner goes away inside it returns without touching the gone window.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/window.h"

using namespace platform;

namespace {

class Clicked : public CWnd {
 public:
  int clicks = 0;
  void OnLButtonDown(UINT, POINT) override { ++clicks; }
};

enum class Owner { None, TopLevel, ChildOfTopLevel, Other };

struct Case {
  std::string what;
  Owner owner;
  bool topTakesClicks;  // while the box is up
  bool otherTakesClicks;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.what; }

class MessageBoxOwner : public ::testing::TestWithParam<Case> {
 protected:
  headless::HeadlessBackend& desk = headless::Install();
  Clicked top, child, other;

  void SetUp() override {
    ASSERT_TRUE(top.CreateEx(0, L"top", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr));
    ASSERT_TRUE(child.CreateEx(0, L"", WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 60}, &top));
    ASSERT_TRUE(other.CreateEx(0, L"other", WS_POPUP | WS_VISIBLE, RECT{400, 0, 600, 200}, nullptr));
  }
  void TearDown() override {
    // The IsWindow check skips windows that are already gone, so DestroyWindow is called only on
    // live ones. The child is not listed because it was created under top.
    for (CWnd* w : {&other, &top}) {
      if (IsWindow(w->m_hWnd)) w->DestroyWindow();
    }
  }

  // Owner::None maps to a null handle, which shows the box with no owner.
  HWND OwnerHandle(Owner o) const {
    switch (o) {
      case Owner::TopLevel: return top.m_hWnd;
      case Owner::ChildOfTopLevel: return child.m_hWnd;
      case Owner::Other: return other.m_hWnd;
      case Owner::None: break;
    }
    return nullptr;
  }
};

TEST_P(MessageBoxOwner, BlocksTheOwnersWindowOnlyWhileItIsUp) {
  const Case& c = GetParam();
  // The counts start at -1 so that, if the hook never runs while the box is up, the expectations
  // below (which want 0 or 1) fail.
  int topClicks = -1, otherClicks = -1;
  bool topEnabledDuring = false;
  // The hook runs while the box is up. Each click lands on its window's own area: {250, 150} lies
  // inside top's 300x200 rectangle but outside the child at {10, 10, 110, 60}, so only top's own
  // handler can count it.
  desk.whileBoxOpen.push_back([&] {
    desk.Click(top.m_hWnd, {250, 150});
    desk.Click(other.m_hWnd, {50, 50});
    desk.Pump();
    topClicks = top.clicks;
    otherClicks = other.clicks;
    topEnabledDuring = top.IsWindowEnabled() != FALSE;
  });
  // The queued answer is what the box returns, which the next line checks.
  desk.answers.push_back(IDOK);
  EXPECT_EQ(MessageBox(OwnerHandle(c.owner), L"go on?", L"", MB_OKCANCEL), IDOK);
  // A blocked window counts 0 clicks and reads as disabled while the box is up. For
  // TopLevelOwnerIsBlocked that gives top 0 clicks and disabled, and other 1 click.
  EXPECT_EQ(topClicks, c.topTakesClicks ? 1 : 0);
  EXPECT_EQ(topEnabledDuring, c.topTakesClicks);
  EXPECT_EQ(otherClicks, c.otherTakesClicks ? 1 : 0);

  // Afterwards every window takes clicks again.
  desk.Click(top.m_hWnd, {250, 150});
  desk.Click(other.m_hWnd, {50, 50});
  desk.Pump();
  // Each window gains exactly one click over its count from inside the box, so a window that was
  // blocked (0) now reads 1.
  EXPECT_EQ(top.clicks, topClicks + 1);
  EXPECT_EQ(other.clicks, otherClicks + 1);
  EXPECT_TRUE(top.IsWindowEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Owners, MessageBoxOwner,
    ::testing::Values(Case{"NoOwnerBlocksNothing", Owner::None, true, true},
                      Case{"TopLevelOwnerIsBlocked", Owner::TopLevel, false, true},
                      Case{"ChildOwnerBlocksItsTopLevel", Owner::ChildOfTopLevel, false, true},
                      Case{"OtherOwnerLeavesTheFirstAlone", Owner::Other, true, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.what; });

// Closing the box must not turn on an owner that was already disabled before the box opened.
TEST_F(MessageBoxOwner, AnOwnerDisabledBeforeTheBoxStaysDisabled) {
  top.EnableWindow(FALSE);
  desk.answers.push_back(IDOK);
  MessageBox(top.m_hWnd, L"go on?", L"", MB_OKCANCEL);
  EXPECT_FALSE(top.IsWindowEnabled());
}

TEST(MessageBoxOwnerGone, AnOwnerDestroyedInsideTheBoxIsLeftAlone) {
  headless::HeadlessBackend& desk = headless::Install();
  auto owner = std::make_unique<Clicked>();
  ASSERT_TRUE(owner->CreateEx(0, L"owner", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr));
  // The handle is copied before the box opens because the hook frees the object. The expectations
  // after MessageBox use only this handle, never the freed object.
  const HWND h = owner->m_hWnd;
  desk.whileBoxOpen.push_back([&] {
    owner->DestroyWindow();
    owner.reset();
  });
  desk.answers.push_back(IDCANCEL);
  EXPECT_EQ(MessageBox(h, L"go on?", L"", MB_OKCANCEL), IDCANCEL);
  EXPECT_FALSE(IsWindow(h));
}

}  // namespace
