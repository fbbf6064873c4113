#pragma once
// The customer-service request the access page sends ("ShowIM"): up to seven values, each
// followed by "|". Plain text rules, no platform.
#include <array>
#include <string>
#include <string_view>

namespace game_service {

constexpr int kImFieldCount = 7;
using ImFields = std::array<std::wstring, kImFieldCount>;

// Whether the request starts the service at all: not empty and holding at least one "|".
bool StartsService(std::wstring_view request);

// The seven fields. A value counts only when a "|" follows it: text after the last "|" is
// dropped, and fields beyond the last "|" are empty.
ImFields SplitImRequest(std::wstring_view request);

}  // namespace game_service
