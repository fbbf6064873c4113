#pragma once
// The text form of the registry store: one "[key path]" line per key followed by its values,
//   "name"="text"        (REG_SZ; \\ \" \n \r escapes)
//   "name"=dword:0000002a (REG_DWORD, hexadecimal)
// Key paths and value names compare without regard to letter case.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
  std::vector<RegistryKey> keys_;
};

// "a\\b\\\\c\\" -> "a\b\c": drops empty levels. Nothing when the path holds characters a store
// line cannot carry (line ends, NUL, "]" at a level's end is fine) or is empty.
std::optional<std::wstring> NormalizeKeyPath(const std::wstring& path);

}  // namespace platform
