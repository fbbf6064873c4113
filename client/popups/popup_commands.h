#pragma once
// The game window's commands that open and close its pop-ups. The game window keeps one pointer
// per pop-up and hands it to these.
#include "jihuo_wnd.h"
#include "pay_wnd.h"

namespace popups {

// The pay button: with a pay pop-up open nothing happens; with an empty pay address the default
// pay page opens in the default browser and no pop-up is made; otherwise a new pay pop-up is
// created, hidden, into `pay`.
void PayCommand(LauncherHost& host, platform::CWnd& gameWindow, CPayWnd*& pay);
// The activation button: a new activation pop-up, hidden, into `jihuo` unless one is open.
void ActivationCommand(LauncherHost& host, platform::CWnd& gameWindow, CJihuoWnd*& jihuo);
// Messages 1127 and 1128: closes and deletes the pop-up and forgets it; nothing without one.
void ClosePopup(CPayWnd*& pay);
void ClosePopup(CJihuoWnd*& jihuo);

}  // namespace popups
