#pragma once
// Text of a freedesktop desktop entry that starts a program.
#include <string>

#include "platform/shelllink.h"

namespace platform {

// A string value: "\" "\n" "\t" "\r" escaped as the desktop-entry format wants.
std::string EscapeDesktopString(const std::string& value);
// One argument of an Exec line: always quoted, with " ` $ \ escaped inside the quotes and "%"
// doubled, then escaped as a string value.
std::string QuoteExecArgument(const std::string& arg);
std::string DesktopEntryText(const std::wstring& name, const ShellLink& link);

}  // namespace platform
