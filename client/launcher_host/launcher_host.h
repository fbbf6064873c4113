#pragma once
// What the client's other windows ask of the launcher. The launcher (CMainWnd) implements it and
// owns the state behind it; the access dialog, the game window, the pop-ups and the chat window
// see only this, so each can be built and tested with a stand-in host.
#include <string>

#include "platform/types.h"

// The part of the launcher's state that other windows read or write. Everything lives on the
// user-interface thread.
struct SharedLauncherState {
  // From the settings file; read by the access dialog (query "uid", "suid") and the usage report.
  std::wstring userId;
  std::wstring secondUserId;
  // Written by the access dialog from what the page decides.
  std::wstring payUrl;         // "openPay"; read by the pay pop-up and the game window's pay command
  std::wstring gameUrl;        // "OpenGame" and the "client = 1" markers; read by the game window
  std::wstring serverCaption;  // "OpenGame"; the game window's caption
  std::wstring imRequest;      // "ShowIM"; handed to the game window's customer-service start
  // 0 once the page said the account is not bound ("ShowBindBtn"); set again by the activation
  // pop-up; read by the game window.
  int accountBound = 1;
  // The game window's maximised state, kept across game windows.
  int maximized = 1;
  // The boss key: value (-1 none) and its name, shown in the game window's tooltip.
  int bossKey = -1;
  std::wstring bossKeyName = L"无";
};

class LauncherHost {
 public:
  // Opens the game window when there is none and hides the launcher, before this returns.
  virtual void OpenGame() = 0;
  // The player left the game: the launcher closes the game window, reloads the access page and
  // shows itself (asynchronously: the caller may be the game window itself).
  virtual void LeaveGame() = 0;
  // Hands the IM request to the game window's customer-service start (asynchronously).
  virtual void StartChat() = 0;
  // The exit question; OK ends the program.
  virtual void ConfirmExit() = 0;
  // The access page's first HTML document has loaded: the access dialog may now be shown, at the
  // latest with the launcher's next showing.
  virtual void AccessPageLoaded() = 0;
  // The access-page rectangle in the launcher's window coordinates.
  virtual platform::RECT AccessPageRect() const = 0;
  // The game window the launcher holds, or null: pop-ups post their close messages to it.
  virtual platform::HWND GameWindowHandle() const = 0;
  // Replaces the registered boss key (hot-key id 1224 on the launcher window) with `value` (the
  // boss-key value form). False when the combination is taken: then no boss key is registered.
  // The shared state is left to the caller.
  virtual bool ReplaceBossKey(int value) = 0;
  virtual SharedLauncherState& Shared() = 0;

 protected:
  ~LauncherHost() = default;
};
