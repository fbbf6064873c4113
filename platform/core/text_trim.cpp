// White space off either end of a text.
#include <cwctype>

#include "platform/text.h"

namespace platform {

std::wstring TrimRight(std::wstring s) {
  while (!s.empty() && std::iswspace(static_cast<wint_t>(s.back()))) s.pop_back();
  return s;
}

std::wstring TrimLeft(std::wstring s) {
  std::size_t i = 0;
  while (i < s.size() && std::iswspace(static_cast<wint_t>(s[i]))) ++i;
  return s.substr(i);
}

}  // namespace platform
