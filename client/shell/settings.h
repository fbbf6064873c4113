#pragma once
// The settings file "static.ini" shared with the installer, section "dkmr".
#include <string>

struct LauncherSettings {
  int bossKeyValue = -1;
  std::wstring bossKeyName;
  std::wstring userId;
  std::wstring secondUserId;
};

// One key of section "dkmr": up to 259 characters; empty (without the default) when the path is
// empty.
std::wstring ReadSetting(const std::wstring& settingsPath, const std::wstring& key, const std::wstring& def);

// Reads the boss key and the ids; on a first start (key "start" not exactly 1) derives the ids from
// the installer's file name in "filename" and writes "start", "filename" and "uid" back.
LauncherSettings LoadSettings(const std::wstring& settingsPath);
