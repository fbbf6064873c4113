#pragma once
// The lines of a text file: split at '\n', each without its line end ("\r\n" or "\n"). A final
// line end starts no further, empty line.
#include <cstddef>
#include <string_view>

namespace platform {

template <typename Char, typename Visit>
void ForEachLine(std::basic_string_view<Char> text, Visit&& visit) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t eol = text.find(Char('\n'), pos);
    if (eol == std::basic_string_view<Char>::npos) eol = text.size();
    std::basic_string_view<Char> line = text.substr(pos, eol - pos);
    pos = eol + 1;
    if (!line.empty() && line.back() == Char('\r')) line.remove_suffix(1);
    visit(line);
  }
}

}  // namespace platform
