// Shortcuts as freedesktop desktop entries.
#include "desktop_entry.h"
#include "platform/fs.h"
#include "platform/process.h"
#include "platform/text.h"

namespace platform {

// Saved shortcuts use this extension, and SaveShellLink strips it from the file name to get the
// entry's Name.
const wchar_t kShellLinkExtension[] = L".desktop";
const bool kShellLinkIconFromProgram = false;

// A backslash is doubled, and newline, tab and carriage return become \n, \t and \r, so any value
// stays on its one line of the entry.
std::string EscapeDesktopString(const std::string& value) {
  std::string out;
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::string QuoteExecArgument(const std::string& arg) {
  std::string quoted = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  return EscapeDesktopString(quoted);
}

std::string DesktopEntryText(const std::wstring& name, const ShellLink& link) {
  std::string exec = QuoteExecArgument(WideToUtf8(link.target));
  for (const std::wstring& a : SplitCommandLine(link.arguments)) exec += " " + QuoteExecArgument(WideToUtf8(a));
  std::wstring dir = link.workingDirectory;
  // Without a working folder the target's own folder is used, so /usr/bin/app gives /usr/bin. A
  // target right under the root, such as /app, gives an empty folder and no Path line.
  if (dir.empty()) {
    std::size_t slash = link.target.find_last_of(L'/');
    if (slash != std::wstring::npos) dir = link.target.substr(0, slash);
  }
  std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
  text += "Name=" + EscapeDesktopString(WideToUtf8(name)) + "\n";
  text += "Exec=" + exec + "\n";
  if (!dir.empty()) text += "Path=" + EscapeDesktopString(WideToUtf8(dir)) + "\n";
  if (!link.iconPath.empty()) text += "Icon=" + EscapeDesktopString(WideToUtf8(link.iconPath)) + "\n";
  if (!link.categories.empty()) text += "Categories=" + EscapeDesktopString(WideToUtf8(link.categories)) + "\n";
  text += "Terminal=false\nStartupNotify=true\n";
  return text;
}

bool SaveShellLink(const std::wstring& linkPath, const ShellLink& link) {
  if (linkPath.empty() || link.target.empty()) return false;
  // With no slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is taken as
  // the file name.
  std::wstring file = linkPath.substr(linkPath.find_last_of(L'/') + 1);
  std::wstring name = file;
  std::wstring ext = kShellLinkExtension;
  if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0) {
    name.resize(name.size() - ext.size());
  }
  std::string text = DesktopEntryText(name, link);
  // Desktops start only entries that are marked executable.
  return WriteFileAtomically(linkPath, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 0755);
}

bool PinToTaskbar(const std::wstring&) { return false; }

}  // namespace platform
