/*
 * Splits the "|"-terminated ShowIM request into a fixed array of seven fields.
 */
#include "im_request.h"

namespace game_service {

bool StartsService(std::wstring_view request) {
  return !request.empty() && request.find(L'|') != std::wstring_view::npos;
}

ImFields SplitImRequest(std::wstring_view request) {
  ImFields fields;
  std::wstring_view rest = request;
  std::size_t bar = rest.find(L'|');
  // "a|b|c" fills "a" and "b"; "c" has no "|" after it and is dropped. Anything after the seventh
  // "|" is ignored.
  for (std::wstring& field : fields) {
    if (bar == std::wstring_view::npos) continue;  // no "|" left: the remaining fields stay empty
    field.assign(rest.substr(0, bar));
    rest.remove_prefix(bar + 1);
    bar = rest.find(L'|');
  }
  return fields;
}

}  // namespace game_service
