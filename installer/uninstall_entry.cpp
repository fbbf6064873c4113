/*
 * Writes the current user's entry in the list of installed programs and records the subkey name so
 * the uninstaller can delete the key later. The record is added before the key is created, so it
 * stays in the list even when creating the key fails.
 */
#include "uninstall_entry.h"

#include "install_names.h"
#include "platform/registry.h"

namespace installer {
namespace {

// Stores the raw bytes of the wide string as REG_SZ; with a 2-byte wchar_t, an 8-character text is
// stored as 16 bytes.
void SetText(platform::HKEY key, const wchar_t* name, const std::wstring& text) {
  // The size counts the characters only: no terminating zero is stored.
  platform::RegSetValueEx(key, name, 0, platform::REG_SZ, reinterpret_cast<const platform::BYTE*>(text.data()),
                          static_cast<platform::DWORD>(text.size() * sizeof(wchar_t)));
}

}  // namespace

void RegisterUninstallEntry(const std::wstring& installFolder, const std::wstring& homePage,
                            UninstallRecordList& records) {
  records.Add(kUninstallKeyName, kRecordRegistryKey);
  platform::HKEY key = nullptr;
  if (platform::RegCreateKeyEx(platform::HKEY_CURRENT_USER, std::wstring(kUninstallKeyPrefix) + kUninstallKeyName, 0,
                               nullptr, platform::REG_OPTION_NON_VOLATILE, platform::KEY_WRITE, nullptr, &key,
                               nullptr) != platform::ERROR_SUCCESS) {
    // No value is written on this path, but the record added above is kept.
    return;
  }
  SetText(key, L"DisplayName", kGameName);
  // installFolder already ends with a separator, so plain concatenation gives the full paths of
  // the uninstaller and the client.
  SetText(key, L"UninstallString", installFolder + kUninstallerFile);
  SetText(key, L"DisplayIcon", installFolder + kClientFile);
  SetText(key, L"URLInfoAbout", homePage);
  SetText(key, L"Publisher", L"Orvane Network Co., Ltd.");
  SetText(key, L"PRODUCT_Version", L"1.1.5.1");
  platform::RegCloseKey(key);
}

}  // namespace installer
