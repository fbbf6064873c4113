/*
 * Splits an OpenGame payload at its first two bars. The caption keeps any later bars.
 */
#include "open_game.h"

OpenGameFields SplitOpenGamePayload(std::wstring_view payload) {
  OpenGameFields f;
  size_t bar = payload.find(L'|');
  if (bar == std::wstring_view::npos) {
    f.gameUrl = payload;
    return f;
  }
  f.gameUrl = payload.substr(0, bar);
  std::wstring_view rest = payload.substr(bar + 1);
  // With a single bar, the rest is all caption and the second field stays empty.
  size_t next = rest.find(L'|');
  if (next != std::wstring_view::npos) {
    f.second = rest.substr(0, next);
    rest = rest.substr(next + 1);
  }
  f.caption = rest;
  return f;
}
