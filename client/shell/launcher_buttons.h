#pragma once
// The launcher's six image buttons: rectangles, hover states and what a release on them means.
// Plain logic over integers and rectangles, so it can be exercised without a window.
#include <array>

#include "platform/types.h"

enum LauncherButton { kBtnClose = 0, kBtnMinimize, kBtnHome, kBtnRecharge, kBtnService, kBtnForum, kLauncherButtonCount };

struct LauncherButtons {
  std::array<platform::RECT, kLauncherButtonCount> rects{{
      {1005, 87, 1036, 118},  // close
      {969, 87, 1000, 118},   // minimise
      {99, 123, 184, 148},    // home
      {884, 123, 969, 148},   // recharge
      {741, 123, 826, 148},   // service
      {242, 123, 327, 148},   // forum
  }};
  std::array<int, kLauncherButtonCount> states{};  // 0 normal, 1 hover
};

// The button under the point, or -1.
int HitLauncherButton(const LauncherButtons& b, platform::POINT pt);

struct HoverOutcome {
  bool redraw = false;
  bool handCursor = false;
};

// A mouse move: the button under the pointer goes to hover and every other to normal; off the
// buttons everything goes to normal and the window is redrawn on every move.
HoverOutcome LauncherHover(LauncherButtons& b, platform::POINT pt);

enum class LauncherAction { None, ConfirmClose, Minimize, OpenHome, OpenRecharge, OpenService, OpenForum };

struct ReleaseOutcome {
  bool redraw = false;
  LauncherAction action = LauncherAction::None;
};

// A left-button release: the close button always asks; the minimise button and the links act only
// from their hover state. The acting button returns to normal first.
ReleaseOutcome LauncherRelease(LauncherButtons& b, platform::POINT pt);

// A press outside every button drags the window.
inline bool LauncherPressDrags(const LauncherButtons& b, platform::POINT pt) { return HitLauncherButton(b, pt) < 0; }
