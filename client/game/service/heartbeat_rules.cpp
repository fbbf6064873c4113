/*
 * Builds the percent-escaped heartbeat address from raw bytes and judges the server's answer;
 * keeps no state.
 */
#include "heartbeat_rules.h"

namespace game_service {
namespace {

bool KeptAsIs(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string EscapeQueryValue(std::string_view value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The reservation covers the case where every byte passes unchanged; escaped bytes grow the
  // string past it.
  out.reserve(value.size());
  for (unsigned char c : value) {
    if (KeptAsIs(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      // A byte becomes two upper-case hex digits, so "&" (0x26) gives "%26". Because c is
      // unsigned, c >> 4 stays within 0 to 15.
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

std::string ComposeHeartbeatAddress(std::string_view host, std::string_view userId, std::string_view gameId,
                                    std::string_view serverId) {
  std::string url = "http://";
  url.append(host);
  url += "/?m=game&c=heartbeat&userid=";
  url += EscapeQueryValue(userId);
  url += "&g_id=";
  url += EscapeQueryValue(gameId);
  url += "&f_id=";
  url += EscapeQueryValue(serverId);
  url += "&type=cs";
  return url;
}

// Any '1' counts, so "10" or "01" also keep it going. The empty answer of a failed fetch stops it.
bool HeartbeatGoesOn(std::wstring_view answer) { return answer.find(L'1') != std::wstring_view::npos; }

}  // namespace game_service
