#pragma once
// The chat window's own parts, as plain logic: its size and place in the game window, the painted
// title bar's geometry, the close button's states, and where each key goes.
#include "platform/types.h"

namespace popups {

constexpr int kVipmsgWidth = 831;
constexpr int kVipmsgHeight = 673;
constexpr int kChatTitleBarHeight = 30;

// Centred in a game window of W x H (each half truncated toward zero).
platform::POINT ChatWindowPosition(int gameWidth, int gameHeight);
// The browser covers everything below the title bar.
constexpr platform::RECT kChatBrowserRect{0, kChatTitleBarHeight, kVipmsgWidth, kVipmsgHeight};

// Title bar background: the top 47 rows of its image, stretched over the bar.
constexpr int kChatTitleImageRows = 47;
constexpr platform::RECT kChatTitleBarRect{0, 0, kVipmsgWidth, kChatTitleBarHeight};
// Icon: its 39 x 47 picture shrunk into 22 x 26 at (10, 1).
constexpr int kChatIconSourceWidth = 39;
constexpr int kChatIconSourceHeight = 47;
constexpr platform::RECT kChatIconRect{10, 1, 32, 27};
// Title text: top-left corner of the text.
constexpr float kChatTitleX = 35;
constexpr float kChatTitleY = 10;
constexpr float kChatTitlePixelSize = 13;
// Close button: a strip of three 20-pixel frames (normal, hover, pressed) stacked top to bottom.
constexpr int kChatCloseFrameHeight = 20;
constexpr int kChatCloseImageWidth = 40;  // the strip's width, used when the image is missing

// The close button sits at the top right corner, as wide as its image (the strip's usual width
// when there is no image: the button still reacts to the mouse).
platform::RECT ChatCloseButtonRect(int windowWidth, int closeImageWidth);

// The close button's state: 0 normal, 1 hover, 2 pressed (also the frame drawn).
class ChatCloseButton {
 public:
  enum State { kNormal = 0, kHover = 1, kPressed = 2 };
  struct Effect {
    bool redraw = false;  // the button's rectangle must be drawn again
    bool drag = false;    // the window is to be dragged by its title bar
    bool close = false;   // the window asks to be closed
  };

  int State() const { return state_; }
  // `inside`: the pointer is in the button's rectangle.
  Effect MouseMove(bool inside);
  Effect LButtonDown(bool inside);
  Effect LButtonUp(bool inside);
  // The pointer left the window (over the page below or out of the window): no hover stays.
  Effect MouseLeave();

 private:
  int state_ = kNormal;
};

// What the chat window does with a message before it is dispatched, tested in this order:
// Escape pressed: kept from everyone; the Backspace key: goes on as usual but is not offered to
// the browser as an accelerator; the Enter key: offered to the browser, then kept from the
// window; Alt+F4: the exit question, kept; anything else: offered to the browser and goes on.
// Backspace and Enter are recognised in key messages only (a mouse message's flags or a timer's
// number may hold the same values).
enum class ChatKeyRoute { Keep, OnWithoutBrowser, BrowserThenKeep, ExitQuestion, BrowserThenOn };
ChatKeyRoute RouteChatMessage(platform::UINT message, platform::WPARAM wParam);

}  // namespace popups
