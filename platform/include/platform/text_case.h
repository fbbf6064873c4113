#pragma once
// Comparing text without regard to letter case: the one rule for names the platform and the
// programs look up (script method names, profile sections and keys, registry paths, address
// schemes, markup tags). Wide text folds every letter the C library knows a lower case for; UTF-8
// text folds ASCII letters only (a byte of a multi-byte sequence is never a letter on its own).
// Header only, so that the web-process module can use the same rule.
#include <cwctype>
#include <string>
#include <string_view>

namespace platform {

inline char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline wchar_t FoldCase(wchar_t c) {
  if (c >= L'A' && c <= L'Z') return static_cast<wchar_t>(c - L'A' + L'a');
  if (c < 0x80) return c;
  return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

// A copy of `text` with every letter folded, for keys of case-blind lookups.
inline std::wstring FoldedCopy(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = FoldCase(c);
  return out;
}

template <class C>
bool EqualsIgnoringCase(std::basic_string_view<C> a, std::basic_string_view<C> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  return true;
}
inline bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b) { return EqualsIgnoringCase<wchar_t>(a, b); }
inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) { return EqualsIgnoringCase<char>(a, b); }

inline bool StartsWithIgnoringCase(std::wstring_view text, std::wstring_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Where `needle` first occurs in `text` regardless of case, or npos.
inline std::size_t FindIgnoringCase(std::wstring_view text, std::wstring_view needle) {
  if (needle.size() > text.size()) return std::wstring_view::npos;
  for (std::size_t i = 0; i + needle.size() <= text.size(); ++i)
    if (EqualsIgnoringCase(text.substr(i, needle.size()), needle)) return i;
  return std::wstring_view::npos;
}

}  // namespace platform
