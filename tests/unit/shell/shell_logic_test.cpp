// Start modes, boss-key values and the launcher's button logic.
#include <gtest/gtest.h>

#include "shell/boss_key.h"
#include "shell/launcher_buttons.h"
#include "shell/launcher_position.h"
#include "shell/start_mode.h"

using namespace platform;

// Only "-hh", with surrounding spaces, tabs and newlines trimmed, selects Hidden. Any change of
// case, a different prefix, extra words or an inner space gives Normal.
TEST(StartMode, OnlyTheTrimmedExactSwitchHides) {
  constexpr StartMode H = StartMode::Hidden, N = StartMode::Normal;
  struct Case { const wchar_t* cmd; StartMode mode; } cases[] = {
      {L"-hh", H}, {L"  -hh\t ", H}, {L"\n-hh", H},
      {L"", N}, {L"-HH", N}, {L"/hh", N}, {L"-hh x", N}, {L"-h h", N}, {L"--hh", N},
  };
  for (const auto& c : cases) EXPECT_EQ(StartModeFromCommandLine(c.cmd), c.mode) << "cmd: '" << std::wstring(c.cmd).size();
}

// Parsing matches wcstol in skipping leading blanks, taking a sign, stopping at junk and clamping
// to the int range. The one difference is that an empty string gives -1 where wcstol gives 0;
// "abc" still gives 0.
TEST(BossKey, ParsesLikeWcstol) {
  struct Case { const wchar_t* text; int value; } cases[] = {
      {L"121", 121}, {L"", -1}, {L"-1", -1}, {L"  42", 42}, {L"+7", 7}, {L"12abc", 12},
      {L"abc", 0}, {L"131193", 131193}, {L"99999999999", 2147483647}, {L"-99999999999", -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseBossKeyValue(c.text), c.value);
}

// The bits from 16 up hold modifier flags: 1 becomes MOD_SHIFT, 2 MOD_CONTROL, 4 MOD_ALT, and 8 is
// dropped. The part below bit 16 is the key, so (6 << 16) | 90 gives MOD_CONTROL | MOD_ALT with
// key 90.
TEST(BossKey, ModifierFlagsBecomeRegistrationFlags) {
  struct Case { int value; UINT mods; UINT vk; } cases[] = {
      {121, 0, 121},
      {(2 << 16) | 121, MOD_CONTROL, 121},
      {(6 << 16) | 90, MOD_CONTROL | MOD_ALT, 90},
      {(1 << 16) | 65, MOD_SHIFT, 65},
      {(0x0F << 16) | 0x21, MOD_SHIFT | MOD_CONTROL | MOD_ALT, 0x21},  // extended flag dropped
  };
  for (const auto& c : cases) {
    HotKeyRegistration r = ToHotKeyRegistration(c.value);
    EXPECT_EQ(r.modifiers, c.mods) << c.value;
    EXPECT_EQ(r.vk, c.vk) << c.value;
  }
}

// A single hover call both clears the old link and sets the new one, and links report no hand
// cursor.
TEST(LauncherButtons, FastMoveFromOneLinkOntoAnotherSwitchesBothInOneStep) {
  LauncherButtons b;
  LauncherHover(b, {120, 130});  // home
  ASSERT_EQ(b.states[kBtnHome], 1);
  HoverOutcome h = LauncherHover(b, {250, 130});  // forum, no move in between
  EXPECT_TRUE(h.redraw);
  EXPECT_FALSE(h.handCursor);
  EXPECT_EQ(b.states[kBtnHome], 0);
  EXPECT_EQ(b.states[kBtnForum], 1);
}

// A caption button redraws only on entering but asks for the hand on every move. Moving over bare
// background redraws every time and clears the close button's state.
TEST(LauncherButtons, CaptionButtonsRedrawOnceButAlwaysWantTheHand) {
  LauncherButtons b;
  HoverOutcome first = LauncherHover(b, {1010, 90});
  HoverOutcome second = LauncherHover(b, {1020, 100});
  EXPECT_TRUE(first.redraw);
  EXPECT_FALSE(second.redraw);
  EXPECT_TRUE(first.handCursor);
  EXPECT_TRUE(second.handCursor);
  HoverOutcome bare = LauncherHover(b, {500, 20});
  HoverOutcome bareAgain = LauncherHover(b, {501, 20});
  EXPECT_TRUE(bare.redraw);
  EXPECT_TRUE(bareAgain.redraw);
  EXPECT_EQ(b.states[kBtnClose], 0);
}

// Close covers x 1005..1035 and y 87..117, so its left and top edges hit and x 1036 misses. x 1000
// falls in the gap between minimise, which ends at 999, and close.
TEST(LauncherButtons, EdgesAreInclusiveAtTopLeftOnly) {
  LauncherButtons b;
  EXPECT_EQ(HitLauncherButton(b, {1005, 87}), kBtnClose);
  EXPECT_EQ(HitLauncherButton(b, {1035, 117}), kBtnClose);
  EXPECT_EQ(HitLauncherButton(b, {1036, 100}), -1);
  EXPECT_EQ(HitLauncherButton(b, {1000, 100}), -1);  // between minimise and close
  EXPECT_EQ(HitLauncherButton(b, {999, 100}), kBtnMinimize);
}

// Links and minimise act on release only after a hover has set their state, and the release resets
// that state, so a second release does nothing. Close confirms on any release. A press drags on
// bare background but not on a link, such as service at (760, 130).
TEST(LauncherButtons, ReleasesActOnlyFromHoverExceptClose) {
  LauncherButtons b;
  EXPECT_EQ(LauncherRelease(b, {120, 130}).action, LauncherAction::None);  // home never hovered
  EXPECT_EQ(LauncherRelease(b, {980, 100}).action, LauncherAction::None);  // minimise never hovered
  ReleaseOutcome close = LauncherRelease(b, {1010, 100});                    // close always asks
  EXPECT_EQ(close.action, LauncherAction::ConfirmClose);
  EXPECT_TRUE(close.redraw);
  LauncherHover(b, {900, 130});
  ReleaseOutcome recharge = LauncherRelease(b, {900, 130});
  EXPECT_EQ(recharge.action, LauncherAction::OpenRecharge);
  EXPECT_EQ(b.states[kBtnRecharge], 0);
  EXPECT_EQ(LauncherRelease(b, {900, 130}).action, LauncherAction::None);  // back to normal
  EXPECT_TRUE(LauncherPressDrags(b, {500, 300}));
  EXPECT_FALSE(LauncherPressDrags(b, {760, 130}));
}

// x is work.left + (width − w) / 2, clamped to no less than work.left, and y likewise. For
// example, left 1920 and width 1920 give 1920 + 860 / 2 = 2350; top 24 and height 1056 give 24 +
// 394 / 2 = 221.
TEST(LauncherPosition, CentredOnTheWorkAreaAndNeverAboveOrLeftOfIt) {
  struct Case { RECT work; SIZE size; POINT at; } cases[] = {
      {{0, 0, 1920, 1080}, {1060, 662}, {430, 209}},
      {{0, 0, 1921, 1081}, {1060, 662}, {430, 209}},   // halves truncate
      {{1920, 24, 3840, 1080}, {1060, 662}, {2350, 221}},
      {{-1280, -1024, 0, 0}, {1060, 662}, {-1170, -843}},
      {{0, 0, 1000, 600}, {1060, 662}, {0, 0}},        // too small: top-left stays reachable
      {{100, 50, 1000, 600}, {1060, 662}, {100, 50}},
  };
  for (const auto& c : cases) {
    POINT p = CenteredOnWorkArea(c.work, c.size);
    EXPECT_EQ(p.x, c.at.x) << c.work.left << "," << c.work.top;
    EXPECT_EQ(p.y, c.at.y) << c.work.left << "," << c.work.top;
  }
}
