#pragma once
// Paths as Windows shows them: product code joins levels with '/', which the file functions
// accept, but what a user or another program reads (shortcut targets, folders we hand out) uses
// '\'.
#include <string>

namespace platform::win32 {

inline std::wstring NativePath(std::wstring path) {
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  return path;
}

inline bool IsSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

}  // namespace platform::win32
