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
  // Reads the text; lines that are not understood are dropped. A key line creates at most
  // kMaxLevelsCreatedAtOnce levels, its own and the missing ones above it (a store this layer
  // writes lists every level before the keys below it); a key that would need more is dropped with
  // its values, so that reading a hostile store stays linear in its size.
  static RegistryDocument Parse(std::string_view utf8);
  std::string Serialize() const;

  RegistryKey* Find(const std::wstring& path);
  // Creates the key and every missing level above it; `created` tells whether the key was new.
  RegistryKey& Create(const std::wstring& path, bool* created);
  // The same when that creates at most `maxNewLevels` levels, the key's own included; null (and
  // nothing created) otherwise.
  RegistryKey* CreateNear(const std::wstring& path, std::size_t maxNewLevels, bool* created = nullptr);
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
// line cannot carry (line ends, NUL, "]" at a level's end is fine), is empty, or passes the
// system's limits: a level's name of more than kMaxKeyNameChars characters, a path of more than
// kMaxKeyLevels levels.
// The system's limits (its "registry element size limits"): a key's name, a tree's depth, and the
// levels one call may create.
constexpr std::size_t kMaxKeyNameChars = 255;
constexpr std::size_t kMaxKeyLevels = 512;
constexpr std::size_t kMaxLevelsCreatedAtOnce = 32;
std::optional<std::wstring> NormalizeKeyPath(const std::wstring& path);

}  // namespace platform
