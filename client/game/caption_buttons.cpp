/*
 * Turns pointer events on the caption bar into button states and frame actions. Tables of member
 * pointers pair each button's rectangle in CaptionLayout with its state field, so one loop serves
 * every button. OnMove sets the hover state and resets the other buttons; OnDown presses a hovered
 * close, minimise or maximise button; OnUp acts only when the button is in the state that button
 * acts from, and then returns it to normal. RefreshRects lists what the frame repaints after a
 * refresh, leaving the cleaning spinner untouched.
 */
#include "caption_buttons.h"

using platform::POINT;
using platform::PtInRect;
using platform::RECT;

namespace {

// A button's number as stored in hovered, plus member pointers to its rectangle and to its state
// field.
struct Slot {
  int number;
  const RECT CaptionLayout::*rect;
  int CaptionButtons::*state;
};

// The buttons in the order a pointer move tests them.
constexpr Slot kHoverOrder[] = {
    {kCloseButton, &CaptionLayout::close, &CaptionButtons::close},
    {kMinimizeButton, &CaptionLayout::minimize, &CaptionButtons::minimize},
    {kMaximizeButton, &CaptionLayout::maximize, &CaptionButtons::maximize},
    {kServerButton, &CaptionLayout::server, &CaptionButtons::server},
    {kClearCacheButton, &CaptionLayout::clearCache, &CaptionButtons::clearCache},
    {kBossKeyButton, &CaptionLayout::bossKey, &CaptionButtons::bossKey},
    {kPayButton, &CaptionLayout::pay, &CaptionButtons::pay},
};

}  // namespace

int CaptionButtons::StateOf(int button) const {
  for (const Slot& s : kHoverOrder) {
    if (s.number == button) return this->*s.state;
  }
  // An unknown number, kNoButton included, reads as 0.
  return 0;
}

void CaptionButtons::ResetOthers() {
  for (const Slot& s : kHoverOrder) {
    // With hovered set to kNoButton, all seven buttons return to 0.
    if (s.number != hovered) this->*s.state = 0;
  }
}

// The first rectangle that matches, in kHoverOrder, decides the result. Example: moving from a
// hovered close button onto minimise sets hovered to 2 and minimise to 1, ResetOthers clears
// close, and the result asks for a refresh and hides the tooltip.
MoveOutcome CaptionButtons::OnMove(const CaptionLayout& layout, const CaptionContext& ctx, POINT pt) {
  MoveOutcome out;
  for (const Slot& s : kHoverOrder) {
    if (!PtInRect(layout.*s.rect, pt)) continue;
    // A button that is already hovered or pressed keeps its state and asks for no refresh, but the
    // tooltip rule below still applies.
    if (this->*s.state == 0) {
      hovered = s.number;
      this->*s.state = 1;
      ResetOthers();
      out.refresh = true;
    }
    out.tooltip = s.number == kBossKeyButton ? TooltipChange::ShowBossKeyName : TooltipChange::Hide;
    return out;
  }
  // Over the activation button with the account unbound, the states and tooltip stay as they are
  // and nothing is refreshed.
  if (PtInRect(layout.activation, pt)) {
    if (ctx.accountBound) {
      hovered = kNoButton;
      ResetOthers();
      out.refresh = true;
    }
    return out;
  }
  // Anywhere else clears every state and asks for a refresh on every move.
  hovered = kNoButton;
  ResetOthers();
  out.refresh = true;
  return out;
}

PressOutcome CaptionButtons::OnDown(const CaptionLayout& layout, const CaptionContext& ctx, POINT pt) {
  PressOutcome out;
  for (int CaptionButtons::*state : {&CaptionButtons::close, &CaptionButtons::minimize, &CaptionButtons::maximize}) {
    const RECT& r = state == &CaptionButtons::close      ? layout.close
                    : state == &CaptionButtons::minimize ? layout.minimize
                                                         : layout.maximize;
    // Only the three-state buttons react to a press, and only from hover (1). A press on one that
    // is not hovered still returns here, so the later tests never run.
    if (!PtInRect(r, pt)) continue;
    if (this->*state == 1) {
      this->*state = 2;
      out.invalidate.push_back(r);
    }
    return out;
  }
  // With the account unbound, a press on the activation area is swallowed before the service and
  // drag tests.
  if (!ctx.accountBound && PtInRect(layout.activation, pt)) return out;
  if (ctx.hasService && PtInRect(layout.service, pt)) {
    out.action = CaptionAction::Service;
    return out;
  }
  // No move is requested while maximised, even inside the drag area.
  if (!ctx.maximized && PtInRect(layout.drag, pt)) out.action = CaptionAction::MoveWindow;
  return out;
}

PressOutcome CaptionButtons::OnUp(const CaptionLayout& layout, const CaptionContext& ctx, POINT pt) {
  struct UpRule {
    const RECT CaptionLayout::*rect;
    int CaptionButtons::*state;
    int from;  // the state the button acts from
    CaptionAction action;
    bool repaint;
  };
  static constexpr UpRule kRules[] = {
      {&CaptionLayout::close, &CaptionButtons::close, 2, CaptionAction::LeaveGame, true},
      {&CaptionLayout::maximize, &CaptionButtons::maximize, 2, CaptionAction::ToggleMaximize, true},
      {&CaptionLayout::minimize, &CaptionButtons::minimize, 2, CaptionAction::Minimize, true},
      {&CaptionLayout::server, &CaptionButtons::server, 1, CaptionAction::LeaveGame, true},
      // The clear-cache button is repainted by the command itself (its cleaning picture).
      {&CaptionLayout::clearCache, &CaptionButtons::clearCache, 1, CaptionAction::ClearCache, false},
      {&CaptionLayout::bossKey, &CaptionButtons::bossKey, 1, CaptionAction::BossKey, true},
      {&CaptionLayout::pay, &CaptionButtons::pay, 1, CaptionAction::Pay, true},
  };
  PressOutcome out;
  // Example: pressing close (1 to 2) and releasing on it gives 0, a repaint of close, and
  // LeaveGame. If the pointer left close first, OnMove's reset already set it to 0, so the release
  // does nothing.
  for (const UpRule& rule : kRules) {
    if (!PtInRect(layout.*rule.rect, pt)) continue;
    if (this->*rule.state == rule.from) {
      this->*rule.state = 0;
      if (rule.repaint) out.invalidate.push_back(layout.*rule.rect);
      out.action = rule.action;
    }
    return out;
  }
  // The activation button acts on release, and only while the account is unbound.
  if (!ctx.accountBound && PtInRect(layout.activation, pt)) out.action = CaptionAction::Activation;
  return out;
}

bool CaptionButtons::DoubleClickToggles(const CaptionLayout& layout, POINT pt) { return PtInRect(layout.drag, pt); }

std::vector<RECT> RefreshRects(const CaptionLayout& l, bool cleaning) {
  // The service rectangle is listed even when it is empty.
  std::vector<RECT> rects{l.close, l.minimize, l.maximize, l.server, l.bossKey, l.service, l.pay};
  const RECT& c = l.clearCache;
  if (!cleaning) {
    rects.push_back(c);
  } else {
    // The right strip starts at L + 22, two columns past the spinner's right edge at L + 20; for
    // example, L = 100 gives columns 122 to the right edge.
    rects.push_back(RECT{c.left + 22, c.top, c.right, c.bottom});
    // Up to the spinner's first column, not into it: a strip to L + 5 would take that column, and
    // every caption repaint would blank it until the spinner's next frame.
    rects.push_back(RECT{c.left, c.top, c.left + 4, c.bottom});
    // The top and bottom strips are two rows high across the first 22 columns.
    rects.push_back(RECT{c.left, c.top, c.left + 22, c.top + 2});
    rects.push_back(RECT{c.left, c.bottom - 2, c.left + 22, c.bottom});
  }
  return rects;
}
