#pragma once
// The heartbeat's address and how its answer is read. Plain text rules, no platform.
#include <string>
#include <string_view>

namespace game_service {

// "http://" + host + "/?m=game&c=heartbeat&userid=<userId>&g_id=<gameId>&f_id=<serverId>&type=cs",
// in code-page 936 bytes, as long as it needs to be (nothing is cut). The three values come from
// the page: every byte other than an ASCII letter, a digit or one of "-._~" is written as %XX,
// so that no value can add or end a query key ("&", "#", "=", space, control bytes); letters and
// digits reach the server unchanged. `host` is the build's setting (host[:port]) and is kept.
std::string ComposeHeartbeatAddress(std::string_view host, std::string_view userId, std::string_view gameId,
                                    std::string_view serverId);

// One query value with every byte outside [A-Za-z0-9-._~] written as %XX (upper-case hex).
std::string EscapeQueryValue(std::string_view value);

// The heartbeat goes on while its answer holds the character "1" anywhere.
bool HeartbeatGoesOn(std::wstring_view answer);

}  // namespace game_service
