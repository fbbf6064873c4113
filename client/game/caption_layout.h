#pragma once
// Where the game window's caption-bar buttons and drag area sit for a given client width. Button
// sizes come from their images: a strip of three frames side by side gives a button a third of
// its width, a strip of two stacked frames half of its height.
#include "platform/types.h"

struct ImageSize {
  int width = 0;
  int height = 0;
};

// The sizes of the images the buttons are cut from (a missing image counts as 0 x 0).
struct CaptionImageSizes {
  ImageSize pay;         // 2 stacked frames
  ImageSize server;      // 2 stacked frames
  ImageSize clearCache;  // 2 stacked frames
  ImageSize bossKey;     // 2 stacked frames
  ImageSize minimize;    // 3 frames side by side
  ImageSize maximize;    // 3 frames side by side
  ImageSize close;       // 3 frames side by side
};

struct CaptionLayout {
  platform::RECT close, minimize, maximize, server, clearCache, bossKey, pay;
  platform::RECT activation;  // empty unless the account still needs activating
  platform::RECT service;     // empty unless the customer-service button exists
  platform::RECT drag;        // where a press moves the window
};

// The activation button's place at width `width`.
platform::RECT ActivationRect(int width);
// The service button's place: further left when the activation button is there.
platform::RECT ServiceRect(int width, bool withActivation);

// The seven button rectangles from the width and the image sizes, and the drag area ending five
// pixels left of the leftmost button of the row (service, else activation, else pay). The
// activation and service rectangles are taken as given (empty when the button is absent).
CaptionLayout ComputeCaptionLayout(int width, const CaptionImageSizes& images, const platform::RECT& activation,
                                   const platform::RECT& service);

// The first size and place of the game window on a screen: 1300 x 820 where the screen allows,
// else the screen width and 80 pixels less than its height; centred, with 37 pixels kept free at
// the bottom for the taskbar.
struct InitialPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
InitialPlacement ComputeInitialPlacement(int screenWidth, int screenHeight);

// The smallest size the user can drag the window to.
constexpr int kGameMinWidth = 1050;
constexpr int kGameMinHeight = 700;
// The caption bar's height and the border around the browser.
constexpr int kCaptionHeight = 40;
constexpr int kBorder = 2;
