#pragma once
// The launcher's state: one plain record owned by the launcher. Other windows reach only its
// shared part, through LauncherHost.
#include <string>

#include "launcher_host/launcher_host.h"
#include "platform/types.h"

class CWebDlg;
class CSlignGame;

constexpr platform::UINT_PTR kReportTimerId = 1002;

struct LauncherState {
  SharedLauncherState shared;

  // The launcher's own.
  std::wstring programFolder;
  std::wstring settingsPath;
  // Set in a normal start; clear after a hidden start until the launcher is first shown.
  bool accessDlgCreated = true;
  // Set until the access page's first HTML document has loaded.
  bool accessPagePending = true;
  int reportTimerId = static_cast<int>(kReportTimerId);
  // The access-page rectangle in window coordinates.
  platform::RECT accessPage{255, 211, 805, 565};
  // Owned windows: the access dialog (and its window, to tell whether it still exists: it may
  // have destroyed itself) and the game window.
  CWebDlg* accessDlg = nullptr;
  platform::HWND accessDlgWnd = nullptr;
  CSlignGame* game = nullptr;
  // Set by 1225 when no game window existed to take the IM request: the next game window takes it.
  bool imStartPending = false;
};
