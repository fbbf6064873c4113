// Addresses a page hands the game window: a navigation that may carry the "client://loadgame"
// marker, and the pay address the access page set. Properties:
//  - no marker, no redirect; with the marker the target is the address's tail from its first
//    "http:" (or the whole address), and a target is never one that would redirect again (no
//    navigation loop);
//  - the pay command opens a pop-up only for an http or https address (any letter case) with its
//    "//" and no control character, always for a plain one, never while one is open, and
//    otherwise opens the default pay page.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/game_page_rules.h"
#include "platform/text.h"
#include "platform/text_case.h"
#include "popups/popup_placement.h"

namespace {

bool StartsWithIgnoringCase(const std::wstring& s, const std::wstring& prefix) {
  return s.size() >= prefix.size() && platform::EqualsIgnoringCase(s.substr(0, prefix.size()), prefix);
}

void CheckLoadGame(const std::wstring& url) {
  const std::optional<std::wstring> target = LoadGameTarget(url);
  if (url.find(kLoadGameMarker) == std::wstring::npos) {
    if (target) std::abort();
    return;
  }
  const std::size_t http = url.find(L"http:");
  const std::wstring tail = http == std::wstring::npos ? url : url.substr(http);
  if (tail.find(kLoadGameMarker) != std::wstring::npos) {
    if (target) std::abort();  // would raise the same redirect again
    return;
  }
  if (!target || *target != tail) std::abort();
  if (LoadGameTarget(*target)) std::abort();
}

bool HasControlCharacter(const std::wstring& s) {
  for (wchar_t c : s)
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
  return false;
}

// "http://" or "https://" (any letter case) and a plain host name, nothing else.
bool IsPlainWebAddress(const std::wstring& s) {
  std::size_t start = 0;
  if (StartsWithIgnoringCase(s, L"http://")) start = 7;
  else if (StartsWithIgnoringCase(s, L"https://")) start = 8;
  else return false;
  if (start == s.size()) return false;
  for (std::size_t i = start; i < s.size(); ++i) {
    const wchar_t c = s[i];
    if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'.' || c == L'-'))
      return false;
  }
  return true;
}

void CheckPay(const std::wstring& payUrl) {
  if (popups::DecidePay(true, payUrl) != popups::PayAction::Nothing) std::abort();
  const popups::PayAction action = popups::DecidePay(false, payUrl);
  if (action == popups::PayAction::Nothing) std::abort();
  if (action == popups::PayAction::CreatePopup) {
    // Only a web address with its "//" and no control character anywhere is shown in the pop-up.
    const bool web = StartsWithIgnoringCase(payUrl, L"http://") || StartsWithIgnoringCase(payUrl, L"https://");
    if (!web || HasControlCharacter(payUrl)) std::abort();
  }
  if (IsPlainWebAddress(payUrl) && action != popups::PayAction::CreatePopup) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring text = platform::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckLoadGame(text);
  CheckPay(text);
  return 0;
}
