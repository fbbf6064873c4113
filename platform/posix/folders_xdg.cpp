// The user's folders after the XDG base-directory and user-dirs conventions.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "core/text_lines.h"

namespace platform {
namespace {

// The size check keeps a lone "/" as the root, so "/home/u//" becomes "/home/u" and "/" stays "/".
std::wstring StripTrailingSlashes(std::wstring p) {
  while (p.size() > 1 && p.back() == L'/') p.pop_back();
  return p;
}

// An environment variable that holds an absolute path; the conventions ignore relative ones.
std::optional<std::wstring> AbsoluteEnv(const char* name) {
  const char* v = std::getenv(name);
  // Unset, empty or relative values all give nullopt, so the caller falls back as if the variable
  // were absent.
  if (!v || v[0] != '/') return std::nullopt;
  return StripTrailingSlashes(Utf8ToWide(v));
}

}  // namespace

std::wstring GetHomeFolder() {
  if (auto h = AbsoluteEnv("HOME")) return *h;
  // The password entry is consulted only when HOME is not absolute; a relative or missing pw_dir
  // gives an empty result, which every folder below passes on as empty.
  if (passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') {
    return StripTrailingSlashes(Utf8ToWide(pw->pw_dir));
  }
  return {};
}

std::wstring GetAppDataFolder() {
  if (auto d = AbsoluteEnv("XDG_DATA_HOME")) return *d;
  std::wstring home = GetHomeFolder();
  return home.empty() ? home : home + L"/.local/share";
}

std::wstring GetConfigFolder() {
  if (auto d = AbsoluteEnv("XDG_CONFIG_HOME")) return *d;
  std::wstring home = GetHomeFolder();
  return home.empty() ? home : home + L"/.config";
}

std::wstring GetDesktopFolder() {
  if (auto d = AbsoluteEnv("XDG_DESKTOP_DIR")) return *d;
  std::wstring home = GetHomeFolder();
  if (home.empty()) return home;
  std::wstring config = GetConfigFolder();
  if (!config.empty()) {
    // The user-dirs file is read whole but refused above 1 MiB; an unreadable, oversized or
    // keyless file falls through to home + "/Desktop".
    if (auto text = ReadWholeFile(config + L"/user-dirs.dirs", 1 << 20)) {
      if (auto d = LookupUserDir(*text, "XDG_DESKTOP_DIR", home)) return *d;
    }
  }
  return home + L"/Desktop";
}

std::wstring GetStartMenuFolder() {
  std::wstring data = GetAppDataFolder();
  return data.empty() ? data : data + L"/applications";
}

// Scans lines of the form KEY="value" for `key` and returns the value as an absolute path, or
// nullopt when no line qualifies; "$HOME" is replaced by `home`.
std::optional<std::wstring> LookupUserDir(std::string_view text, std::string_view key, const std::wstring& home) {
  std::optional<std::wstring> found;
  ForEachLine(text, [&](std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (line.substr(i, key.size()) != key) return;
    i += key.size();
    if (i >= line.size() || line[i] != '=') return;
    ++i;
    if (i >= line.size() || line[i] != '"') return;
    ++i;
    std::string value;
    bool closed = false;
    for (; i < line.size(); ++i) {
      char c = line[i];
      // A backslash takes the next character literally, so \" keeps a quote inside the value; a
      // trailing backslash is kept as itself.
      if (c == '\\' && i + 1 < line.size()) {
        value += line[++i];
      } else if (c == '"') {
        closed = true;
        break;
      } else {
        value += c;
      }
    }
    if (!closed) return;
    std::wstring result;
    // substr(5) drops exactly "$HOME": with home "/home/u", "$HOME/Desk" becomes "/home/u/Desk"
    // and "$HOME" alone becomes "/home/u", which the check below then rejects.
    if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) {
      result = home + Utf8ToWide(value.substr(5));
    } else if (!value.empty() && value[0] == '/') {
      result = Utf8ToWide(value);
    } else {
      return;
    }
    result = StripTrailingSlashes(result);
    // A value that names the home folder itself means "no desktop folder"; the default serves.
    if (result == home) return;
    found = result;  // the last assignment wins, as when the file is sourced by a shell
  });
  return found;
}

}  // namespace platform
