#pragma once
// An INI file held as lines, so that a write changes only the line it must and keeps the rest
// (comments, order, unknown keys) as it was.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniDocument {
 public:
  static IniDocument Parse(const std::wstring& text);
  std::wstring Serialize() const;

  std::optional<std::wstring> Get(const std::wstring& section, const std::wstring& key) const;
  void Set(const std::wstring& section, const std::wstring& key, const std::wstring& value);

 private:
  struct Line {
    std::wstring raw;
    enum Kind { kOther, kSection, kKey } kind = kOther;
    std::wstring name;   // section or key name, trimmed
    std::wstring value;  // key value, trimmed
  };
  // Index of the section header line, or -1.
  int FindSection(const std::wstring& section) const;
  std::vector<Line> lines_;
};

// A profile value read as an integer: leading white space skipped, an optional '-' honoured,
// decimal digits up to the first other character, no digits gives 0. A number beyond the range
// of int reads as the nearest end of the range (INT_MAX or INT_MIN), never wrapped into a small
// number.
int ParseProfileInt(std::wstring_view text);

}  // namespace platform
