#pragma once
// Shortcuts: a file that starts a program, shown by the desktop and the start menu. On this
// platform a shortcut is a freedesktop desktop entry.
#include <string>

namespace platform {

struct ShellLink {
  std::wstring target;            // the program
  std::wstring workingDirectory;  // empty: the program's folder
  std::wstring arguments;         // split like a command line
  std::wstring iconPath;          // an image file; empty: none
  // The menu sections the desktop files the shortcut under, each followed by ";" ("Game;").
  // Empty: none. Ignored where the start menu is only folders.
  std::wstring categories;
};

// The file-name extension shortcuts carry here (".desktop").
extern const wchar_t kShellLinkExtension[];

// Writes the shortcut to `linkPath`, replacing an older one. The name shown is the file name
// without its extension.
bool SaveShellLink(const std::wstring& linkPath, const ShellLink& link);

// Pins a saved shortcut to the taskbar. False where the desktop offers no way to do so.
bool PinToTaskbar(const std::wstring& linkPath);

}  // namespace platform
