#pragma once
// Shortcuts: a file that starts a program, shown by the desktop and the start menu. On this
// platform a shortcut is a freedesktop desktop entry.
#include <string>

namespace platform {

struct ShellLink {
  std::wstring target;            // the program
  std::wstring workingDirectory;  // empty: the program's folder
  std::wstring arguments;         // split like a command line
  // The icon: an image file, or where kShellLinkIconFromProgram holds, a program (or library)
  // and the index of the icon among those it carries. Empty: none.
  std::wstring iconPath;
  int iconIndex = 0;
  // The menu sections the desktop files the shortcut under, each followed by ";" ("Game;").
  // Empty: none. Ignored where the start menu is only folders.
  std::wstring categories;
};

// The file-name extension shortcuts carry here (".desktop").
extern const wchar_t kShellLinkExtension[];

// Whether shortcuts here show an icon a program carries (and not an image file, which they
// cannot show); false here, where a shortcut names an image file.
extern const bool kShellLinkIconFromProgram;

// Writes the shortcut to `linkPath`, replacing an older one. The name shown is the file name
// without its extension.
bool SaveShellLink(const std::wstring& linkPath, const ShellLink& link);

// Pins a saved shortcut to the taskbar. False where the desktop offers no way to do so.
bool PinToTaskbar(const std::wstring& linkPath);

}  // namespace platform
