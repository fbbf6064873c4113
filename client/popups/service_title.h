#pragma once
// The chat window's title from what the chat page reports with "DialogBoxTopInfo": the service
// partner's name and the service status, separated by "|". Plain string rules.
#include <string>

namespace popups {

struct ServiceTitleUpdate {
  bool changed = false;  // false: the payload carries no report and the title stays
  std::wstring title;    // the new title (the old one when unchanged)
  bool offline = false;  // the service counts as offline (the blinking service button stops)
};

// The name is the text before the first "|" ("客服不在线" when it contains "undefined"); the
// status is the text between the first and the second "|" (empty without a second "|"). A status
// that begins with "在线" gives "我正在和[name]聊天"; any other status counts as offline and gives
// the name followed by "[离线]". Text after the second "|" is not read. An empty payload or one
// without "|" changes nothing.
ServiceTitleUpdate ServiceTitleFromReport(const std::wstring& currentTitle, const std::wstring& payload);

}  // namespace popups
