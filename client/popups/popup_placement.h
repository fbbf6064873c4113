#pragma once
// Where the game window's pop-ups go, in the game window's coordinates, and their sizes.
#include <string>

#include "platform/types.h"

namespace popups {

constexpr int kJihuoWidth = 479;
constexpr int kJihuoHeight = 287;
constexpr int kPayWidth = 238;
constexpr int kPayHeight = 270;

// The activation pop-up is centred in a game window of W x H (each half truncated toward zero).
platform::POINT JihuoPosition(int gameWidth, int gameHeight);
// The pay pop-up sits near the game window's top right corner.
platform::POINT PayPosition(int gameWidth, int gameHeight);

// The activation page below the operator's web host.
std::wstring JihuoPageAddress(const std::wstring& operatorSite);
// The default pay page below the operator's pay host, for an empty pay address. A pay host given
// with a closing "/" does not double it.
std::wstring DefaultPayPageAddress(const std::wstring& payHost);

// What the pay command does. A pay address that is not a web page (http or https) counts as
// none.
enum class PayAction { Nothing, OpenDefaultPayPage, CreatePopup };
PayAction DecidePay(bool popupOpen, const std::wstring& payUrl);

}  // namespace popups
