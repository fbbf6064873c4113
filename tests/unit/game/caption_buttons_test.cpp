// The caption bar's pointer state machine, driven through press-move-release sequences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/caption_buttons.h"

using namespace platform;

namespace {

// Image sizes in the order pay, server, clear-cache, boss-key, minimise, maximise, close, as in
// the layout tests; at width 1300 they put each point below inside its button, kCaption in the
// drag area and kBody under the bar.
const CaptionImageSizes kSkin{{75, 44}, {65, 44}, {75, 44}, {65, 44}, {75, 25}, {75, 25}, {75, 25}};

// Points inside the buttons at W = 1300.
constexpr POINT kClose{1280, 20}, kMinimize{1220, 20}, kMaximize{1250, 20}, kServer{1000, 20},
    kClearCache{1070, 20}, kBossKey{1150, 20}, kPay{920, 20}, kActivation{800, 20}, kCaption{400, 20},
    kBody{600, 400};

// One step of a pointer sequence.
enum class Ev { Move, Down, Up };
struct Step {
  Ev ev;
  POINT at;
};

// A pointer sequence with what it should leave; only the buttons listed in states are checked.
struct Sequence {
  std::string name;
  std::vector<Step> steps;
  CaptionAction lastAction;        // the action of the last press or release
  int hovered;                     // afterwards
  std::vector<std::pair<int, int>> states;  // (button, state) afterwards
};

class CaptionStateMachine : public ::testing::Test {
 protected:
  // Layout at width 1300, with the activation button only when asked for and never a service
  // button.
  CaptionLayout Layout(bool activation) const {
    return ComputeCaptionLayout(1300, kSkin, activation ? ActivationRect(1300) : RECT{}, RECT{});
  }
  // Feeds the steps in order. Only presses and releases set the returned action, so a sequence
  // with neither returns None.
  CaptionAction Run(CaptionButtons& b, const CaptionLayout& l, const CaptionContext& ctx, const std::vector<Step>& steps) {
    CaptionAction last = CaptionAction::None;
    for (const Step& s : steps) {
      if (s.ev == Ev::Move) b.OnMove(l, ctx, s.at);
      if (s.ev == Ev::Down) last = b.OnDown(l, ctx, s.at).action;
      if (s.ev == Ev::Up) last = b.OnUp(l, ctx, s.at).action;
    }
    return last;
  }
};

TEST_F(CaptionStateMachine, PressMoveReleaseSequences) {
  // States as the expectations show them: 0 normal, 1 hover, 2 pressed. A release away from the
  // pressed button leaves it at 2, and moving over bare caption or another button resets it.
  const Sequence cases[] = {
      {"close: hover, press, release leaves", {{Ev::Move, kClose}, {Ev::Down, kClose}, {Ev::Up, kClose}},
       CaptionAction::LeaveGame, kCloseButton, {{kCloseButton, 0}}},
      {"close pressed, released elsewhere: nothing, stays pressed",
       {{Ev::Move, kClose}, {Ev::Down, kClose}, {Ev::Up, kBody}}, CaptionAction::None, kCloseButton, {{kCloseButton, 2}}},
      {"close pressed, pointer over bare caption resets it",
       {{Ev::Move, kClose}, {Ev::Down, kClose}, {Ev::Move, kCaption}, {Ev::Up, kCaption}}, CaptionAction::None,
       kNoButton, {{kCloseButton, 0}}},
      {"close pressed, pointer over another button resets it",
       {{Ev::Move, kClose}, {Ev::Down, kClose}, {Ev::Move, kMaximize}, {Ev::Up, kMaximize}}, CaptionAction::None,
       kMaximizeButton, {{kCloseButton, 0}, {kMaximizeButton, 1}}},
      {"close pressed, back over close, released: leaves",
       {{Ev::Move, kClose}, {Ev::Down, kClose}, {Ev::Move, kClose}, {Ev::Up, kClose}}, CaptionAction::LeaveGame,
       kCloseButton, {{kCloseButton, 0}}},
      {"release on close without a press: nothing", {{Ev::Move, kClose}, {Ev::Up, kClose}}, CaptionAction::None,
       kCloseButton, {{kCloseButton, 1}}},
      {"maximise: press and release toggles", {{Ev::Move, kMaximize}, {Ev::Down, kMaximize}, {Ev::Up, kMaximize}},
       CaptionAction::ToggleMaximize, kMaximizeButton, {{kMaximizeButton, 0}}},
      {"minimise: press and release minimises", {{Ev::Move, kMinimize}, {Ev::Down, kMinimize}, {Ev::Up, kMinimize}},
       CaptionAction::Minimize, kMinimizeButton, {{kMinimizeButton, 0}}},
      {"server acts on release from hover", {{Ev::Move, kServer}, {Ev::Down, kServer}, {Ev::Up, kServer}},
       CaptionAction::LeaveGame, kServerButton, {{kServerButton, 0}}},
      {"clear-cache acts on release", {{Ev::Move, kClearCache}, {Ev::Up, kClearCache}}, CaptionAction::ClearCache,
       kClearCacheButton, {{kClearCacheButton, 0}}},
      {"boss-key acts on release", {{Ev::Move, kBossKey}, {Ev::Up, kBossKey}}, CaptionAction::BossKey, kBossKeyButton,
       {{kBossKeyButton, 0}}},
      {"pay acts on release", {{Ev::Move, kPay}, {Ev::Up, kPay}}, CaptionAction::Pay, kPayButton, {{kPayButton, 0}}},
      {"a 2-state button never shows pressed", {{Ev::Move, kPay}, {Ev::Down, kPay}}, CaptionAction::None, kPayButton,
       {{kPayButton, 1}}},
      {"pay released a second time: nothing", {{Ev::Move, kPay}, {Ev::Up, kPay}, {Ev::Up, kPay}}, CaptionAction::None,
       kPayButton, {{kPayButton, 0}}},
      {"press on bare caption moves the window", {{Ev::Move, kCaption}, {Ev::Down, kCaption}},
       CaptionAction::MoveWindow, kNoButton, {}},
  };
  for (const Sequence& c : cases) {
    SCOPED_TRACE(c.name);
    CaptionButtons b;
    // A fresh CaptionButtons for each case, with a default context and no activation button.
    CaptionAction last = Run(b, Layout(false), CaptionContext{}, c.steps);
    EXPECT_EQ(last, c.lastAction);
    EXPECT_EQ(b.hovered, c.hovered);
    for (auto [button, state] : c.states) EXPECT_EQ(b.StateOf(button), state) << "button " << button;
  }
}

TEST_F(CaptionStateMachine, HoveringOneButtonResetsEveryOther) {
  CaptionButtons b;
  CaptionLayout l = Layout(false);
  // Each point is a different button from the last, so each move must ask for a refresh.
  for (POINT p : {kClose, kMinimize, kMaximize, kServer, kClearCache, kBossKey, kPay}) {
    MoveOutcome out = b.OnMove(l, CaptionContext{}, p);
    EXPECT_TRUE(out.refresh);
    int ones = 0;
    // StateOf takes these button numbers, and 7 is not included. With only 0 and 1 possible while
    // hovering, a sum of 1 means exactly one button is in hover.
    for (int n : {1, 2, 3, 4, 5, 6, 8}) ones += b.StateOf(n);
    EXPECT_EQ(ones, 1) << "exactly the hovered button is in hover";
    EXPECT_EQ(b.StateOf(b.hovered), 1);
  }
  // kPay was the last button hovered in the loop.
  MoveOutcome again = b.OnMove(l, CaptionContext{}, kPay);
  EXPECT_FALSE(again.refresh) << "a button already in hover is not refreshed again";
}

TEST_F(CaptionStateMachine, TooltipFollowsTheBossKeyButton) {
  struct Case {
    POINT from, to;
    TooltipChange change;
  };
  // Each case moves to from and then to on fresh buttons, and checks the second move. Bare caption
  // keeps the tooltip, other buttons hide it, and the boss-key button shows its name again even
  // when the pointer stays on it.
  const Case cases[] = {
      {kCaption, kBossKey, TooltipChange::ShowBossKeyName},
      {kBossKey, kCaption, TooltipChange::Keep},  // bare caption keeps it
      {kBossKey, kPay, TooltipChange::Hide},
      {kBossKey, kBossKey, TooltipChange::ShowBossKeyName},
      {kCaption, kClose, TooltipChange::Hide},
  };
  for (const Case& c : cases) {
    CaptionButtons b;
    b.OnMove(Layout(false), CaptionContext{}, c.from);
    EXPECT_EQ(b.OnMove(Layout(false), CaptionContext{}, c.to).tooltip, c.change);
  }
}

TEST_F(CaptionStateMachine, ActivationButtonWhileTheAccountIsNotBound) {
  CaptionLayout l = Layout(true);
  // Only the first field differs between unbound and bound here; DragAreaOnlyWhileNotMaximised
  // shows the second one switching off the drag area.
  CaptionContext unbound{false, false, false};
  CaptionButtons b;
  b.OnMove(l, unbound, kPay);
  // While unbound, moving onto activation neither hovers it nor clears the pay hover.
  MoveOutcome over = b.OnMove(l, unbound, kActivation);
  EXPECT_FALSE(over.refresh);
  EXPECT_EQ(b.hovered, kPayButton) << "moving onto it changes nothing";
  // With the activation button present the drag area ends at 763, so a press at x 800 is not a
  // drag.
  EXPECT_EQ(b.OnDown(l, unbound, kActivation).action, CaptionAction::None) << "not the drag area";
  EXPECT_EQ(b.OnUp(l, unbound, kActivation).action, CaptionAction::Activation);

  CaptionContext bound{true, false, false};
  // Once bound, the same move clears the pay hover and leaves no button hovered, and a release
  // there does nothing.
  MoveOutcome boundMove = b.OnMove(l, bound, kActivation);
  EXPECT_TRUE(boundMove.refresh);
  EXPECT_EQ(b.hovered, kNoButton);
  EXPECT_EQ(b.OnUp(l, bound, kActivation).action, CaptionAction::None);
}

TEST_F(CaptionStateMachine, DragAreaOnlyWhileNotMaximised) {
  CaptionLayout l = Layout(false);
  CaptionButtons b;
  EXPECT_EQ(b.OnDown(l, CaptionContext{true, false, false}, kCaption).action, CaptionAction::MoveWindow);
  // The same caption point gives no MoveWindow once the second context field is true.
  EXPECT_EQ(b.OnDown(l, CaptionContext{true, true, false}, kCaption).action, CaptionAction::None);
  EXPECT_EQ(b.OnDown(l, CaptionContext{true, false, false}, POINT{904, 20}).action, CaptionAction::None)
      << "the drag area ends at 904 (exclusive)";
  // Double-click toggling depends on the layout alone: it holds on the bare caption, but not on a
  // button or the window body.
  EXPECT_TRUE(CaptionButtons::DoubleClickToggles(l, kCaption));
  EXPECT_FALSE(CaptionButtons::DoubleClickToggles(l, kPay));
  EXPECT_FALSE(CaptionButtons::DoubleClickToggles(l, kBody));
}

TEST_F(CaptionStateMachine, PressAndReleaseRepaintTheirButton) {
  CaptionLayout l = Layout(false);
  CaptionButtons b;
  b.OnMove(l, CaptionContext{}, kClose);
  // A press and a release on close each repaint only close's rectangle.
  EXPECT_EQ(b.OnDown(l, CaptionContext{}, kClose).invalidate, std::vector<RECT>{l.close});
  EXPECT_EQ(b.OnUp(l, CaptionContext{}, kClose).invalidate, std::vector<RECT>{l.close});
  b.OnMove(l, CaptionContext{}, kClearCache);
  EXPECT_TRUE(b.OnUp(l, CaptionContext{}, kClearCache).invalidate.empty()) << "the command repaints it";
  b.OnMove(l, CaptionContext{}, kPay);
  // Pressing a two-state button changes nothing visible, so nothing is invalidated.
  EXPECT_TRUE(b.OnDown(l, CaptionContext{}, kPay).invalidate.empty());
}

TEST(RefreshRule, CleaningRepaintsOnlyTheStripsAroundTheSpinner) {
  CaptionLayout l = ComputeCaptionLayout(1300, kSkin, RECT{}, RECT{});
  // Seven button rectangles come first in a fixed order, then either the whole clear-cache
  // rectangle when idle or four strips when busy.
  std::vector<RECT> idle = RefreshRects(l, false);
  std::vector<RECT> busy = RefreshRects(l, true);
  const std::vector<RECT> common{l.close, l.minimize, l.maximize, l.server, l.bossKey, l.service, l.pay};
  EXPECT_EQ(std::vector<RECT>(idle.begin(), idle.begin() + 7), common);
  EXPECT_EQ(std::vector<RECT>(busy.begin(), busy.begin() + 7), common);
  ASSERT_EQ(idle.size(), 8u);
  EXPECT_EQ(idle[7], l.clearCache);
  const RECT& c = l.clearCache;  // (1059, 9, 1134, 31)
  // Clear-cache is (1059, 9, 1134, 31) and the spinner (1063, 13, 1079, 29). The strips are right
  // from 1081, left 1059..1063, and top 9..11 and bottom 29..31 across 1059..1081.
  const std::vector<RECT> strips{{1081, 9, 1134, 31}, {1059, 9, 1063, 31}, {1059, 9, 1081, 11}, {1059, 29, 1081, 31}};
  EXPECT_EQ(std::vector<RECT>(busy.begin() + 7, busy.end()), strips);
  const RECT spinner{c.left + 4, c.top + 4, c.left + 20, c.top + 20};
  for (const RECT& s : strips) {
    // Half-open test: rectangles that only share an edge, such as the left strip ending at 1063
    // where the spinner starts, do not overlap.
    bool overlaps = s.left < spinner.right && spinner.left < s.right && s.top < spinner.bottom && spinner.top < s.bottom;
    EXPECT_FALSE(overlaps) << "strip " << s.left << "," << s.top;
  }
}

}  // namespace
