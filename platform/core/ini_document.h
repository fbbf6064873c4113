#pragma once
// An INI file held as lines, so that a write changes only the line it must and keeps the rest
// (comments, order, unknown keys) as it was.
#include <optional>
#include <string>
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

}  // namespace platform
