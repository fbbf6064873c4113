#pragma once
// The caption bar's pointer state machine: which button is hovered or pressed, what a pointer
// move, press or release means, and which rectangles must be repainted. Close, minimise and
// maximise have three states (0 normal, 1 hover, 2 pressed); server, clear-cache, boss-key and
// pay have two (0 normal, 1 hover) and act on release.
#include <vector>

#include "caption_layout.h"
#include "platform/types.h"

// Button numbers as the hovered field holds them.
enum CaptionButton : int {
  kNoButton = 0,
  kCloseButton = 1,
  kMinimizeButton = 2,
  kMaximizeButton = 3,
  kServerButton = 4,
  kClearCacheButton = 5,
  kBossKeyButton = 6,
  kPayButton = 8,
};

// What the frame must do after a pointer event.
enum class CaptionAction {
  None,
  LeaveGame,       // close (from pressed) or server (from hover)
  ToggleMaximize,  // maximise from pressed
  Minimize,        // minimise from pressed
  ClearCache,
  BossKey,
  Pay,
  Activation,  // only while the account is not bound
  Service,     // press on the service button
  MoveWindow,  // press on the drag area while not maximised
};

enum class TooltipChange { Keep, Hide, ShowBossKeyName };

struct MoveOutcome {
  bool refresh = false;  // run the refresh rule (RefreshRects) and repaint
  TooltipChange tooltip = TooltipChange::Keep;
};

struct PressOutcome {
  CaptionAction action = CaptionAction::None;
  std::vector<platform::RECT> invalidate;  // rectangles to repaint without erasing
};

// What the frame tells the state machine about the launcher's state.
struct CaptionContext {
  bool accountBound = true;
  bool maximized = false;
  bool hasService = false;
};

class CaptionButtons {
 public:
  int close = 0, minimize = 0, maximize = 0, server = 0, clearCache = 0, bossKey = 0, pay = 0;
  int hovered = kNoButton;

  MoveOutcome OnMove(const CaptionLayout& layout, const CaptionContext& ctx, platform::POINT pt);
  PressOutcome OnDown(const CaptionLayout& layout, const CaptionContext& ctx, platform::POINT pt);
  PressOutcome OnUp(const CaptionLayout& layout, const CaptionContext& ctx, platform::POINT pt);
  // A double click: true when it lands on the drag area (the maximise toggle).
  static bool DoubleClickToggles(const CaptionLayout& layout, platform::POINT pt);

  // The refresh rule's state part: every button other than the hovered one returns to normal.
  void ResetOthers();
  int StateOf(int button) const;
};

// The rectangles the refresh rule repaints. While the cache is being cleaned the clear-cache
// button is repainted only in four strips around the spinner (16 x 16 at its left + 4, top + 4),
// so that the spinner drawn by the cleaning worker is not painted over.
std::vector<platform::RECT> RefreshRects(const CaptionLayout& layout, bool cleaning);
