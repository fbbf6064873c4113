#pragma once
// The user's special folders. None of the paths ends with a separator; a folder that cannot be
// determined is returned empty.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The user's home folder ($HOME, else the password database).
std::wstring GetHomeFolder();
// Per-user application data ($XDG_DATA_HOME, else ~/.local/share).
std::wstring GetAppDataFolder();
// Per-user settings ($XDG_CONFIG_HOME, else ~/.config).
std::wstring GetConfigFolder();
// The desktop: $XDG_DESKTOP_DIR, else its entry in the user-dirs.dirs file of the settings
// folder, else ~/Desktop.
std::wstring GetDesktopFolder();
// The start menu: the user's applications folder (application data + "/applications").
std::wstring GetStartMenuFolder();

// The value of `key` (such as "XDG_DESKTOP_DIR") in the text of a user-dirs.dirs file: a line
// key="value" where the value is "$HOME/..." or an absolute path, with \" \\ \$ \` escapes.
// Nothing when the key is missing or its value is neither.
std::optional<std::wstring> LookupUserDir(std::string_view fileText, std::string_view key,
                                          const std::wstring& home);

}  // namespace platform
