/*
 * Hit-tests the launcher's buttons by rectangle in enum order and tracks hover so that at most one
 * button is in hover. It turns a release into an action. Every function changes only the states
 * array it is given, and the caller redraws and acts on the returned outcome.
 */
#include "launcher_buttons.h"

using platform::POINT;

int HitLauncherButton(const LauncherButtons& b, POINT pt) {
  for (int i = 0; i < kLauncherButtonCount; ++i) {
    // The first rectangle containing the point wins, in enum order.
    if (platform::PtInRect(b.rects[i], pt)) return i;
  }
  return -1;
}

HoverOutcome LauncherHover(LauncherButtons& b, POINT pt) {
  HoverOutcome out;
  int hit = HitLauncherButton(b, pt);
  if (hit < 0) {
    // Off the buttons every move resets all states and asks for a redraw, even when nothing was in
    // hover.
    b.states.fill(0);
    out.redraw = true;
    return out;
  }
  // Only close and minimise ask for the hand cursor.
  out.handCursor = hit == kBtnClose || hit == kBtnMinimize;
  // Moving within the button already in hover changes nothing and asks for no redraw.
  if (b.states[hit] == 0) {
    b.states.fill(0);
    b.states[hit] = 1;
    out.redraw = true;
  }
  return out;
}

ReleaseOutcome LauncherRelease(LauncherButtons& b, POINT pt) {
  ReleaseOutcome out;
  int hit = HitLauncherButton(b, pt);
  if (hit < 0) return out;
  if (hit == kBtnClose) {
    // Close acts from any state, even without a hover first.
    b.states[kBtnClose] = 0;
    out.redraw = true;
    out.action = LauncherAction::ConfirmClose;
    return out;
  }
  // A release on a button that is not in hover does nothing and asks for no redraw.
  if (b.states[hit] != 1) return out;
  b.states[hit] = 0;
  out.redraw = true;
  switch (hit) {
    case kBtnMinimize: out.action = LauncherAction::Minimize; break;
    case kBtnHome: out.action = LauncherAction::OpenHome; break;
    case kBtnRecharge: out.action = LauncherAction::OpenRecharge; break;
    case kBtnService: out.action = LauncherAction::OpenService; break;
    case kBtnForum: out.action = LauncherAction::OpenForum; break;
  }
  return out;
}
