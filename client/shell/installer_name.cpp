/*
 * For example, "123_456.exe" gives "123" and "456", and "1_2_3.exe" gives "1" and "2_3".
 */
#include "installer_name.h"

std::pair<std::wstring, std::wstring> SplitInstallerName(const std::wstring& fileName) {
  std::wstring stem = fileName;
  std::size_t dot = stem.rfind(L'.');
  if (dot != std::wstring::npos) stem.resize(dot);
  std::size_t bar = stem.find(L'_');
  if (bar == std::wstring::npos) return {stem, L""};
  return {stem.substr(0, bar), stem.substr(bar + 1)};
}
