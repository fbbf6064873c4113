#pragma once
// The client's private window messages, shared by the windows that send and receive them.
#include "platform/types.h"

// Hot-key id of the boss key, registered on the launcher window.
constexpr int kBossHotKeyId = 1224;

// To the launcher.
constexpr platform::UINT WM_TRAY_CALLBACK = 1124;
constexpr platform::UINT WM_OPEN_GAME = 1125;   // the access page opens the game
constexpr platform::UINT WM_LEAVE_GAME = 1126;  // the player left the game
constexpr platform::UINT WM_START_IM = 1225;    // customer-service start with the IM request

// To the game window.
constexpr platform::UINT WM_CLOSE_PAY = 1127;         // the pay pop-up's page closed it
constexpr platform::UINT WM_CLOSE_ACTIVATION = 1128;  // the activation pop-up's page closed it
constexpr platform::UINT WM_SERVICE_BLINK = 1226;     // the customer-service module has a message
constexpr platform::UINT WM_SERVICE_SHOW = 1227;      // create or show the chat window
constexpr platform::UINT WM_SERVICE_CLOSE = 1228;     // the chat window closed
