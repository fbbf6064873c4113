// Addresses a page hands the game window: a navigation that may carry the "client://loadgame"
// marker, and the pay address the access page set. Properties:
//  - no marker, no redirect; with the marker the target is the address's tail from its first
//    "http:" (or the whole address), and a target is never one that would redirect again (no
//    navigation loop);
//  - the pay command opens a pop-up only for an http or https address (any letter case), never
//    while one is open, and otherwise opens the default pay page.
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

void CheckPay(const std::wstring& payUrl) {
  if (popups::DecidePay(true, payUrl) != popups::PayAction::Nothing) std::abort();
  const popups::PayAction action = popups::DecidePay(false, payUrl);
  const bool web = StartsWithIgnoringCase(payUrl, L"http:") || StartsWithIgnoringCase(payUrl, L"https:");
  if ((action == popups::PayAction::CreatePopup) != web) std::abort();
  if (action == popups::PayAction::Nothing) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring text = platform::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckLoadGame(text);
  CheckPay(text);
  return 0;
}
