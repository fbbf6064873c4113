/*
 * Pure string rules for the game window's caption title and for loadgame redirects; no window
 * state is read.
 */
#include "game_page_rules.h"

std::wstring GameTitle(const std::wstring& serverCaption) {
  if (serverCaption.empty()) return {};
  return std::wstring(kGameWindowText) + L"--" + serverCaption + L"(F9刷新)";
}

std::optional<std::wstring> LoadGameTarget(const std::wstring& url) {
  if (url.find(kLoadGameMarker) == std::wstring::npos) return std::nullopt;
  const size_t http = url.find(L"http:");
  std::wstring target = http == std::wstring::npos ? url : url.substr(http);
  if (target.find(kLoadGameMarker) != std::wstring::npos) return std::nullopt;
  return target;
}
