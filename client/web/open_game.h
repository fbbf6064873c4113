#pragma once
// The OpenGame payload: "game URL|second field|server caption".
#include <string>
#include <string_view>

struct OpenGameFields {
  std::wstring gameUrl;  // field 1
  std::wstring second;   // field 2, not used
  std::wstring caption;  // field 3: everything after the second bar, bars included
};

// Splits at the bar character: A|B|C gives A, B, C; A|B gives A, empty, B; A|B|C|D gives A, B,
// C|D; a payload without a bar is the game URL alone.
OpenGameFields SplitOpenGamePayload(std::wstring_view payload);
