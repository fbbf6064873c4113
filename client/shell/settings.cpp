/*
 * Reads the launcher's settings from one INI section and, on a first start, derives the two ids
 * from the installer name and stores them back.
 */
#include "settings.h"

#include "boss_key.h"
#include "common/installer_name.h"
#include "platform/profile.h"

namespace {
const wchar_t kSection[] = L"dkmr";
}

std::wstring ReadSetting(const std::wstring& settingsPath, const std::wstring& key, const std::wstring& def) {
  // An empty path gives empty strings, not the defaults.
  if (settingsPath.empty()) return L"";
  return platform::GetPrivateProfileString(kSection, key, def, settingsPath, 260);
}

LauncherSettings LoadSettings(const std::wstring& path) {
  LauncherSettings s;
  std::wstring hotkey = ReadSetting(path, L"hotkey", L"121");
  s.bossKeyName = ReadSetting(path, L"hotName", L"F10");
  s.bossKeyValue = ParseBossKeyValue(hotkey);

  // A missing "start" key reads as -1, so only an exact 1 counts as a later start.
  if (!path.empty() && platform::GetPrivateProfileInt(kSection, L"start", -1, path) == 1) {
    s.secondUserId = ReadSetting(path, L"filename", L"");
    s.userId = ReadSetting(path, L"uid", L"");
    return s;
  }
  std::wstring name = ReadSetting(path, L"filename", L"");
  if (!name.empty()) {
    auto [uid, suid] = SplitInstallerName(name);
    s.userId = uid;
    s.secondUserId = suid;
  }
  if (!path.empty()) {
    platform::WritePrivateProfileString(kSection, L"start", std::to_wstring(1), path);
    // After this, "filename" holds the second id, which the start=1 branch reads back as
    // secondUserId.
    platform::WritePrivateProfileString(kSection, L"filename", s.secondUserId, path);
    platform::WritePrivateProfileString(kSection, L"uid", s.userId, path);
  }
  return s;
}
