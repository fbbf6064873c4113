/*
 * Computes the caption bar's rectangles in client coordinates. Activation, service and pay sit at
 * fixed offsets from the right edge, and the remaining buttons are chained to the right of pay,
 * with sizes taken from their image strips. It also works out the window's first size and position
 * on a screen.
 */
#include "caption_layout.h"

using platform::RECT;

// Example: width 1300 gives {768, 9, 904, 31}.
RECT ActivationRect(int width) { return RECT{width - 532, 9, width - 396, 31}; }

RECT ServiceRect(int width, bool withActivation) {
  // Example: width 1300 puts the button at 688..763 with activation and at 829..904 without.
  const int left = withActivation ? width - 612 : width - 471;
  return RECT{left, 9, left + 75, 31};
}

CaptionLayout ComputeCaptionLayout(int width, const CaptionImageSizes& img, const RECT& activation,
                                   const RECT& service) {
  CaptionLayout l{};
  l.activation = activation;
  l.service = service;

  // Gaps in the row are 5 pixels between the image buttons, 8 before minimise and 3 between the
  // window buttons. Example: width 1300 with a 60 x 42 pay image gives {909, 9, 969, 30}.
  l.pay = RECT{width - 391, 9, 0, 0};
  l.pay.right = l.pay.left + img.pay.width;
  l.pay.bottom = 9 + img.pay.height / 2;

  l.server.left = l.pay.right + 5;
  l.server.top = 9;
  l.server.right = l.server.left + img.server.width;
  l.server.bottom = 9 + img.server.height / 2;

  l.clearCache.left = l.server.right + 5;
  l.clearCache.top = 9;
  l.clearCache.right = l.clearCache.left + img.clearCache.width;
  // Clear-cache and boss-key take server's bottom instead of their own image heights.
  l.clearCache.bottom = l.server.bottom;

  l.bossKey.left = l.clearCache.right + 5;
  l.bossKey.top = 9;
  l.bossKey.right = l.bossKey.left + img.bossKey.width;
  l.bossKey.bottom = l.server.bottom;

  l.minimize.left = l.bossKey.right + 8;
  l.minimize.top = 7;
  l.minimize.right = l.minimize.left + img.minimize.width / 3;
  l.minimize.bottom = 7 + img.minimize.height;

  l.maximize.left = l.minimize.right + 3;
  l.maximize.top = 7;
  l.maximize.right = l.maximize.left + img.maximize.width / 3;
  l.maximize.bottom = l.minimize.bottom;

  l.close.left = l.maximize.right + 3;
  l.close.top = 7;
  l.close.right = l.close.left + img.close.width / 3;
  l.close.bottom = l.minimize.bottom;

  // The first non-empty rectangle among service and activation sets the right end; otherwise pay
  // does.
  int dragRight = l.pay.left - 5;
  if (!service.IsEmpty()) {
    dragRight = service.left - 5;
  } else if (!activation.IsEmpty()) {
    dragRight = activation.left - 5;
  }
  l.drag = RECT{0, 0, dragRight, kCaptionHeight};
  return l;
}

InitialPlacement ComputeInitialPlacement(int screenWidth, int screenHeight) {
  InitialPlacement p;
  // Example: 1280 x 800 gives 1280 x 720 at (0, 21); 1920 x 1080 gives 1300 x 820 at (310, 111).
  p.height = screenHeight >= 820 ? 820 : screenHeight - 80;
  p.width = screenWidth >= 1300 ? 1300 : screenWidth;
  p.x = (screenWidth - p.width) / 2;
  p.y = (screenHeight - 37 - p.height) / 2;
  return p;
}
