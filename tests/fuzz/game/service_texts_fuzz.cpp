// Texts of the customer-service path that come from outside: the access page's request
// ("ShowIM"), the three request values that go into the heartbeat address, the heartbeat's answer
// and the module's texts. Properties:
//  - the request starts the service exactly when it is not empty and holds a "|"; no field holds
//    a "|"; the fields followed by a "|" are the request's leading values, in order, and the rest
//    are empty;
//  - the heartbeat address keeps its fixed keys whatever the values hold: exactly the six keys
//    m, c, userid, g_id, f_id, type in that order, no "#", space or control byte, and each value
//    reads back as the bytes it was made from;
//  - the heartbeat goes on exactly when the answer holds a "1";
//  - any module text converts to a wide string that converts back to valid UTF-8.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/service/heartbeat_rules.h"
#include "game/service/im_request.h"
#include "platform/text.h"

namespace {

constexpr std::string_view kHost = "127.0.0.1:18080";

void CheckSplit(const std::wstring& request) {
  using namespace game_service;
  const bool starts = !request.empty() && request.find(L'|') != std::wstring::npos;
  if (StartsService(request) != starts) std::abort();
  const ImFields fields = SplitImRequest(request);
  std::wstring rebuilt;
  int followed = 0;
  for (std::size_t bar = request.find(L'|'); bar != std::wstring::npos && followed < kImFieldCount;
       bar = request.find(L'|', bar + 1)) {
    ++followed;
  }
  for (int i = 0; i < kImFieldCount; ++i) {
    if (fields[i].find(L'|') != std::wstring::npos) std::abort();
    if (i < followed) rebuilt += fields[i] + L"|";
    else if (!fields[i].empty()) std::abort();
  }
  if (request.compare(0, rebuilt.size(), rebuilt) != 0) std::abort();
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Unescape(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '%') {
      out += value[i];
      continue;
    }
    if (i + 2 >= value.size()) std::abort();
    const int hi = HexValue(value[i + 1]), lo = HexValue(value[i + 2]);
    if (hi < 0 || lo < 0) std::abort();
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

void CheckHeartbeat(const std::string& userId, const std::string& gameId, const std::string& serverId) {
  const std::string address = game_service::ComposeHeartbeatAddress(kHost, userId, gameId, serverId);
  const std::string head = "http://" + std::string(kHost) + "/?";
  if (address.compare(0, head.size(), head) != 0) std::abort();
  for (unsigned char c : address) {
    if (c <= 0x20 || c >= 0x7F || c == '#') std::abort();
  }
  std::vector<std::string_view> pairs;
  std::string_view query = std::string_view(address).substr(head.size());
  for (std::size_t at = 0;;) {
    const std::size_t amp = query.find('&', at);
    pairs.push_back(query.substr(at, amp == std::string_view::npos ? std::string_view::npos : amp - at));
    if (amp == std::string_view::npos) break;
    at = amp + 1;
  }
  static const char* const kKeys[] = {"m", "c", "userid", "g_id", "f_id", "type"};
  if (pairs.size() != 6) std::abort();
  const std::string* values[] = {nullptr, nullptr, &userId, &gameId, &serverId, nullptr};
  for (int i = 0; i < 6; ++i) {
    const std::size_t eq = pairs[i].find('=');
    if (eq == std::string_view::npos || pairs[i].substr(0, eq) != kKeys[i]) std::abort();
    if (values[i] && Unescape(pairs[i].substr(eq + 1)) != *values[i]) std::abort();
  }
  if (pairs[0] != "m=game" || pairs[1] != "c=heartbeat" || pairs[5] != "type=cs") std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::wstring text = platform::Utf8ToWide(bytes);
  CheckSplit(text);

  // The three values as the game window hands them on: the request's fields in code page 936.
  const game_service::ImFields fields = game_service::SplitImRequest(text);
  CheckHeartbeat(platform::WideToAnsi(fields[1]), platform::WideToAnsi(fields[2]), platform::WideToAnsi(fields[3]));
  // And as raw bytes, whatever they hold.
  const std::size_t third = size / 3;
  CheckHeartbeat(bytes.substr(0, third), bytes.substr(third, third), bytes.substr(2 * third));

  if (game_service::HeartbeatGoesOn(text) != (text.find(L'1') != std::wstring::npos)) std::abort();

  if (!platform::IsValidUtf8(platform::WideToUtf8(text))) std::abort();
  return 0;
}
