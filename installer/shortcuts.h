#pragma once
// Shortcuts to the client and the uninstaller, and the taskbar pin.
#include <string>

#include "uninstall_records.h"

namespace installer {

// Saves a shortcut to the client in the install folder, pins it, and adds the record of its file
// name (type 6). `installFolder` ends with a separator.
void PinToTaskbar(const std::wstring& installFolder, const std::wstring& iconPath, UninstallRecordList& records);

// Saves a shortcut named `linkFile` to `target` in the start-menu folder
// <start menu>/程序/Duskmere/Duskmere and, when `onDesktop` is set, on the desktop; adds the
// records of everything it made. Returns 1.
int CreateShortcut(const std::wstring& target, const std::wstring& linkFile, bool onDesktop,
                   const std::wstring& iconPath, UninstallRecordList& records);

// The menu sections a shortcut to `target` is filed under: the client among the games, the
// uninstaller among the tools that add and remove programs.
std::wstring MenuCategoriesFor(const std::wstring& target);

// The shortcut file names: "Duskmere" and "卸载Duskmere" with the platform's link extension.
std::wstring ClientLinkFile();
std::wstring UninstallerLinkFile();

}  // namespace installer
