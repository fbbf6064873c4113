#pragma once
// The uninstall entry in the current user's list of installed programs.
#include <string>

#include "uninstall_records.h"

namespace installer {

inline constexpr wchar_t kUninstallKeyPrefix[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
inline constexpr wchar_t kUninstallKeyName[] = L"dkmrhold";

// Adds the record ("dkmrhold", 9), then creates the key and sets its six values.
// `installFolder` ends with a separator; `homePage` is the operator's home-page address.
void RegisterUninstallEntry(const std::wstring& installFolder, const std::wstring& homePage,
                            UninstallRecordList& records);

}  // namespace installer
