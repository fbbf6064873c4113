// The chat window's title from hostile "DialogBoxTopInfo" payloads: any text, any number of bars.
// The input is read as 16-bit characters (little end first), so bars and Chinese status words are
// a pair of bytes each.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "popups/service_title.h"

namespace {

bool EndsWith(const std::wstring& s, const std::wstring& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::wstring payload;
  for (size_t i = 0; i + 1 < size; i += 2) payload.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
  const std::wstring current = L"连接客服中...";
  const popups::ServiceTitleUpdate u = popups::ServiceTitleFromReport(current, payload);
  const size_t bar = payload.find(L'|');
  if (u.changed != (bar != std::wstring::npos)) abort();
  if (!u.changed) {
    if (u.title != current || u.offline) abort();
    return 0;
  }
  // The name is what comes before the first bar (or the offline text), and nothing of the
  // payload after the second bar reaches the title.
  std::wstring name = payload.substr(0, bar);
  if (name.find(L"undefined") != std::wstring::npos) name = L"客服不在线";
  const std::wstring expected = u.offline ? name + L"[离线]" : L"我正在和[" + name + L"]聊天";
  if (u.title != expected) abort();
  if (u.offline == (payload.compare(bar + 1, 2, L"在线") == 0 && payload.find(L'|', bar + 1) != std::wstring::npos))
    abort();
  if (!u.offline && !EndsWith(u.title, L"]聊天")) abort();
  return 0;
}
