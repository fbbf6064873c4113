#pragma once
// The text form of the registry store: one "[key path]" line per key followed by its values,
//   "name"="text"        (REG_SZ; \\ \" \n \r escapes)
//   "name"=dword:0000002a (REG_DWORD, hexadecimal)
// Key paths and value names compare without regard to letter case.
//
// Cost: keys and values are found through hash tables of their letter-case-folded names, so a
// lookup costs the length of the path or name, and reading or writing the text costs its size.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

struct RegistryValue {
  std::wstring name;
  std::uint32_t type = 0;  // REG_SZ or REG_DWORD
  std::wstring text;
  std::uint32_t number = 0;
};

struct RegistryKey {
  std::wstring path;  // levels separated by "\", no leading or trailing "\"
  std::vector<RegistryValue> values;
  // Position in `values` by folded name; kept by RegistryDocument::SetValue.
  std::unordered_map<std::wstring, std::size_t> valueIndex;
};

class RegistryDocument {
 public:
  // Reads the text; lines that are not understood are dropped.
  static RegistryDocument Parse(std::string_view utf8);
  std::string Serialize() const;

  RegistryKey* Find(const std::wstring& path);
  // Creates the key and every missing level above it; `created` tells whether the key was new.
  RegistryKey& Create(const std::wstring& path, bool* created);
  // Removes the key and every key below it; false when there was none.
  bool DeleteTree(const std::wstring& path);
  static void SetValue(RegistryKey& key, RegistryValue value);
  static const RegistryValue* GetValue(const RegistryKey& key, const std::wstring& name);

  const std::vector<RegistryKey>& keys() const { return keys_; }

 private:
  RegistryKey& Append(std::wstring path, std::wstring folded);
  void Reindex();

  std::vector<RegistryKey> keys_;                          // parents before their children
  std::unordered_map<std::wstring, std::size_t> index_;    // position in keys_ by folded path
};

// "a\\b\\\\c\\" -> "a\b\c": drops empty levels. Nothing when the path holds characters a store
// line cannot carry (line ends, NUL, "]" at a level's end is fine) or is empty.
std::optional<std::wstring> NormalizeKeyPath(const std::wstring& path);

}  // namespace platform
