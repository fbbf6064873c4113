/*
 * Pure logic behind the chat window: its placement, the close button's geometry, and a three-state
 * close-button machine. Each mouse event returns an Effect telling the window whether to redraw,
 * drag or close. A routing function decides what happens to each message before dispatch.
 */
#include "chat_title_bar.h"

using namespace platform;

namespace popups {

POINT ChatWindowPosition(int gameWidth, int gameHeight) {
  // A 1280 x 800 game window gives ((1280 - 831) / 2, (800 - 673) / 2) = (224, 63).
  return POINT{(gameWidth - kVipmsgWidth) / 2, (gameHeight - kVipmsgHeight) / 2};
}

RECT ChatCloseButtonRect(int windowWidth, int closeImageWidth) {
  // A missing image (width 0 or less) falls back to 40, so in an 831-wide window the button spans
  // x 791 to 831 and y 2 to 22.
  const int width = closeImageWidth > 0 ? closeImageWidth : kChatCloseImageWidth;
  return RECT{windowWidth - width, 2, windowWidth, 22};
}

ChatCloseButton::Effect ChatCloseButton::MouseMove(bool inside) {
  Effect e;
  if (inside) {
    if (state_ == kNormal) {
      state_ = kHover;
      e.redraw = true;
    }
  } else {
    state_ = kNormal;
    e.redraw = true;
  }
  return e;
}

ChatCloseButton::Effect ChatCloseButton::LButtonDown(bool inside) {
  Effect e;
  if (!inside) {
    // A press outside the button asks for a drag; a press inside from the normal state changes
    // nothing.
    e.drag = true;
  } else if (state_ == kHover) {
    state_ = kPressed;
    e.redraw = true;
  }
  return e;
}

ChatCloseButton::Effect ChatCloseButton::LButtonUp(bool inside) {
  Effect e;
  // A release inside closes whatever the current state, even when the press did not start on the
  // button.
  if (inside) {
    state_ = kNormal;
    e.redraw = true;
    e.close = true;
  }
  return e;
}

ChatCloseButton::Effect ChatCloseButton::MouseLeave() {
  Effect e;
  if (state_ != kNormal) {
    state_ = kNormal;
    e.redraw = true;
  }
  return e;
}

namespace {
bool IsKeyMessage(UINT m) {
  return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_CHAR || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP;
}
}  // namespace

ChatKeyRoute RouteChatMessage(UINT message, WPARAM wParam) {
  if (message == WM_KEYDOWN && wParam == VK_ESCAPE) return ChatKeyRoute::Keep;
  if (IsKeyMessage(message) && wParam == VK_BACK) return ChatKeyRoute::OnWithoutBrowser;
  if (IsKeyMessage(message) && wParam == VK_RETURN) return ChatKeyRoute::BrowserThenKeep;
  // Matches only WM_SYSKEYDOWN, the form Alt+F4 arrives in; a plain F4 key-down falls through to
  // the browser.
  if (message == WM_SYSKEYDOWN && wParam == VK_F4) return ChatKeyRoute::ExitQuestion;
  return ChatKeyRoute::BrowserThenOn;
}

}  // namespace popups
