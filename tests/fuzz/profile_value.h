#pragma once
// What a profile value keeps of a text written into it: no blanks at its ends and no enclosing
// pair of quotes.
#include <cwctype>
#include <string>

namespace fuzzing {

inline std::wstring AsStored(const std::wstring& v) {
  std::size_t b = 0, e = v.size();
  while (b < e && std::iswspace(static_cast<wint_t>(v[b]))) ++b;
  while (e > b && std::iswspace(static_cast<wint_t>(v[e - 1]))) --e;
  std::wstring t = v.substr(b, e - b);
  if (t.size() >= 2 && t.front() == L'"' && t.back() == L'"') t = t.substr(1, t.size() - 2);
  return t;
}

}  // namespace fuzzing
