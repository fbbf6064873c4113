/*
 * Drops everything from the last dot (keeping the whole name when there is none), then splits at
 * the first underscore.
 */
#include "installer_name.h"

InstallerNameIds SplitInstallerName(const std::wstring& fileName) {
  std::wstring stem = fileName.substr(0, fileName.rfind(L'.'));
  std::size_t bar = stem.find(L'_');
  if (bar == std::wstring::npos) return {stem, L""};
  return {stem.substr(0, bar), stem.substr(bar + 1)};
}
