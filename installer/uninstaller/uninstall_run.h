#pragma once
// One run of the uninstaller: the refusal while the client runs, the question, the removal of
// what the manifest lists and of the client's browser data, and the outcome.
#include <functional>
#include <string>

namespace unists {

struct UninstallSetup {
  std::wstring manifest;   // <install folder>/unist/unist.xml
  std::wstring home;       // the user's home folder; nothing outside it is touched
  std::wstring startMenu;  // the user's applications folder
  std::wstring dataHome;   // the user's data folder and cache folder, where the client's
  std::wstring cacheHome;  // browser engine keeps the player's data
  std::function<bool()> isClientRunning;
  // Makes the install folder removable, once the player has agreed and before anything is
  // removed: false when it cannot be (on Windows, the running uninstaller's own file lies in it
  // and could not be moved out). Empty: nothing to do.
  std::function<bool(const std::wstring& installFolder)> releaseInstallFolder;
  // Ask before removing and show the outcome in message boxes (a desktop start); without,
  // nothing is asked (a scripted start).
  bool dialogs = false;
};

// Exit statuses of a run.
enum UninstallResult {
  kUninstalled = 0,
  kIncomplete = 1,     // something listed stays, or there was nothing to go by
  kClientRunning = 2,  // nothing done
  kCancelled = 3,      // the user said no: nothing done
};

UninstallResult RunUninstall(const UninstallSetup& setup);

}  // namespace unists
