#pragma once
// Profile (INI) files with the semantics programs of this family rely on:
//  - section and key names compare without regard to letter case;
//  - a read returns the default when the file, section or key is missing, and cuts the value
//    to size - 1 characters (the caller's buffer size, 260 by default);
//  - a write creates the file and the section when they are missing, replaces the key's value
//    in place, or appends the key at the end of its section;
//  - files are written as UTF-8; a file that is not valid UTF-8 is read as GBK.
#include <string>

namespace platform {

std::wstring GetPrivateProfileString(const std::wstring& section, const std::wstring& key,
                                     const std::wstring& def, const std::wstring& path,
                                     std::size_t bufferChars = 260);

// Reads the value as an unsigned decimal number the way the platform's GetPrivateProfileInt does:
// leading white space skipped, an optional '-' honoured, digits until the first non-digit,
// no digits gives 0, a number outside the int range reads as the nearest end of it (INT_MAX or
// INT_MIN). A missing key gives `def`.
int GetPrivateProfileInt(const std::wstring& section, const std::wstring& key, int def,
                         const std::wstring& path);

// Returns false when the file cannot be written.
bool WritePrivateProfileString(const std::wstring& section, const std::wstring& key,
                               const std::wstring& value, const std::wstring& path);

}  // namespace platform
