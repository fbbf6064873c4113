/*
 * Turns a chat page's "name|status|..." report into the chat window's new title and an offline
 * flag, without touching any window. For example, "Agent|在线|x" gives "我正在和[Agent]聊天", and
 * "Agent|away|" gives "Agent[离线]" with the offline flag set.
 */
#include "service_title.h"

namespace popups {

ServiceTitleUpdate ServiceTitleFromReport(const std::wstring& currentTitle, const std::wstring& payload) {
  ServiceTitleUpdate update;
  update.title = currentTitle;
  const std::size_t firstBar = payload.find(L'|');
  if (firstBar == std::wstring::npos) return update;  // an empty payload has no bar either

  update.changed = true;
  std::wstring name = payload.substr(0, firstBar);
  if (name.find(L"undefined") != std::wstring::npos) name = L"客服不在线";

  // Without a second bar the status is empty and counts as offline: "Agent|在线" gives "Agent[离线]".
  const std::size_t secondBar = payload.find(L'|', firstBar + 1);
  const std::wstring status =
      secondBar == std::wstring::npos ? std::wstring() : payload.substr(firstBar + 1, secondBar - firstBar - 1);

  // rfind from position 0 can only match at the start, so this is a prefix test.
  if (status.rfind(L"在线", 0) == 0) {
    update.title = L"我正在和[" + name + L"]聊天";
  } else {
    update.offline = true;
    update.title = name + L"[离线]";
  }
  return update;
}

}  // namespace popups
