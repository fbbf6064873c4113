#pragma once
// The per-user registry: keys holding named values. On this platform the current user's tree is
// a store file of ours in the user's settings folder; only HKEY_CURRENT_USER exists.
#include <string>

#include "platform/errors.h"
#include "platform/types.h"

namespace platform {

struct HKEY__;
using HKEY = HKEY__*;
extern HKEY const HKEY_CURRENT_USER;

using REGSAM = DWORD;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_DWORD = 4;

// Creates the key `subKey` (levels separated by "\") below `root`, or opens it when it exists.
LONG RegCreateKeyEx(HKEY root, const std::wstring& subKey, DWORD reserved, const wchar_t* keyClass,
                    DWORD options, REGSAM access, void* security, HKEY* result, DWORD* disposition);
// Opens an existing key.
LONG RegOpenKeyEx(HKEY root, const std::wstring& subKey, DWORD options, REGSAM access, HKEY* result);
// Sets a value. REG_SZ data is wide characters (the size in bytes; a terminating zero need not be
// included), REG_DWORD data four bytes.
LONG RegSetValueEx(HKEY key, const std::wstring& name, DWORD reserved, DWORD type, const BYTE* data,
                   DWORD size);
// Reads a REG_SZ value of an open key.
LONG RegQueryStringValue(HKEY key, const std::wstring& name, std::wstring* value);
// Removes `subKey` with its values and every key below it.
LONG RegDeleteTree(HKEY root, const std::wstring& subKey);
LONG RegCloseKey(HKEY key);

}  // namespace platform
