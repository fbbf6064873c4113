/*
 * Reads and writes the registry store's text and keeps its keys in a vector, parents before
 * children. A hash index maps each letter-case-folded path to its position in that vector. Parse
 * builds the document line by line through CreateNear and SetValue, and Serialize writes the keys
 * in vector order. Append is the one place a key enters both the vector and the index; DeleteTree
 * rebuilds the index after removing keys.
 */
#include "registry_document.h"

#include <cstdio>
#include <cwctype>

#include "core/text_lines.h"
#include "platform/text.h"
#include "platform/text_case.h"

namespace platform {
namespace {

// Type codes stored in RegistryValue::type. Serialize writes any type other than kRegDword as
// quoted text.
constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegDword = 4;

std::string Quote(const std::wstring& text) {
  std::string out = "\"";
  // Escapes work on UTF-8 bytes. Bytes of multi-byte characters are never these ASCII characters,
  // so they pass through unchanged.
  for (char c : WideToUtf8(text)) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

// Reads a quoted text starting at line[i] == '"'; leaves i after the closing quote.
std::optional<std::wstring> Unquote(std::string_view line, std::size_t& i) {
  if (i >= line.size() || line[i] != '"') return std::nullopt;
  std::string out;
  for (++i; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      ++i;
      return Utf8ToWide(out);
    }
    if (c == '\\') {
      if (++i >= line.size()) return std::nullopt;
      char e = line[i];
      out += e == 'n' ? '\n' : e == 'r' ? '\r' : e;
    } else {
      out += c;
    }
  }
  // Without a closing quote the text is rejected, and so is the whole line.
  return std::nullopt;
}

std::optional<std::uint32_t> ParseHex32(std::string_view s) {
  // At most eight digits keeps the value within 32 bits, so the shifts never lose a digit; "2a"
  // gives 42.
  if (s.empty() || s.size() > 8) return std::nullopt;
  std::uint32_t v = 0;
  for (char c : s) {
    int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
    if (d < 0) return std::nullopt;
    v = (v << 4) | static_cast<std::uint32_t>(d);
  }
  return v;
}

}  // namespace

std::optional<std::wstring> NormalizeKeyPath(const std::wstring& path) {
  std::wstring out;
  std::wstring level;
  // flush adds only a non-empty level, with one separator, so "a\\\\b" gives "a\b".
  auto flush = [&] {
    if (level.empty()) return;
    if (!out.empty()) out += L'\\';
    out += level;
    level.clear();
  };
  std::size_t levels = 0;
  for (wchar_t c : path) {
    // These characters would break the store's one-line-per-entry format.
    if (c == L'\n' || c == L'\r' || c == L'\0') return std::nullopt;
    if (c == L'\\') {
      if (!level.empty()) ++levels;
      flush();
    } else {
      level += c;
      // The length is checked as each level grows, so an overlong level fails at its 256th
      // character.
      if (level.size() > kMaxKeyNameChars) return std::nullopt;
    }
  }
  if (!level.empty()) ++levels;
  flush();
  // A path made only of backslashes leaves out empty and is refused.
  if (out.empty() || levels > kMaxKeyLevels) return std::nullopt;
  return out;
}

RegistryDocument RegistryDocument::Parse(std::string_view text) {
  RegistryDocument doc;
  RegistryKey* current = nullptr;
  ForEachLine(text, [&](std::string_view line) {
    if (line.empty() || line[0] == ';') return;
    if (line[0] == '[') {
      // A key line that is malformed or refused clears current, so its values are dropped rather
      // than added to the key above.
      current = nullptr;
      if (line.size() < 2 || line.back() != ']') return;
      auto path = NormalizeKeyPath(Utf8ToWide(line.substr(1, line.size() - 2)));
      if (path) current = doc.CreateNear(*path, kMaxLevelsCreatedAtOnce);
      return;
    }
    if (!current || line[0] != '"') return;
    std::size_t i = 0;
    auto name = Unquote(line, i);
    if (!name || i >= line.size() || line[i] != '=') return;
    ++i;
    RegistryValue v;
    v.name = *name;
    if (i < line.size() && line[i] == '"') {
      auto data = Unquote(line, i);
      // Text after the closing quote of the data rejects the line.
      if (!data || i != line.size()) return;
      v.type = kRegSz;
      v.text = *data;
    } else if (line.substr(i, 6) == "dword:") {
      // ParseHex32 refuses trailing text, so "dword:2a ;x" drops the value.
      auto n = ParseHex32(line.substr(i + 6));
      if (!n) return;
      v.type = kRegDword;
      v.number = *n;
    } else {
      return;
    }
    // A repeated name within a key replaces the earlier value in place.
    SetValue(*current, std::move(v));
  });
  return doc;
}

std::string RegistryDocument::Serialize() const {
  std::string out = "; per-user registry store\n";
  for (const RegistryKey& k : keys_) {
    out += "\n[" + WideToUtf8(k.path) + "]\n";
    for (const RegistryValue& v : k.values) {
      out += Quote(v.name) + "=";
      if (v.type == kRegDword) {
        char buf[16];
        // %08x pads to eight digits: 42 is written as dword:0000002a.
        std::snprintf(buf, sizeof buf, "dword:%08x", v.number);
        out += buf;
      } else {
        out += Quote(v.text);
      }
      out += "\n";
    }
  }
  return out;
}

RegistryKey* RegistryDocument::Find(const std::wstring& path) {
  auto it = index_.find(FoldedCopy(path));
  // The pointer stays valid only until keys_ changes size, because vector growth may move the
  // keys.
  return it == index_.end() ? nullptr : &keys_[it->second];
}

RegistryKey& RegistryDocument::Append(std::wstring path, std::wstring folded) {
  // The key's position is the vector's size before push_back.
  index_.emplace(std::move(folded), keys_.size());
  keys_.push_back(RegistryKey{std::move(path), {}, {}});
  return keys_.back();
}

RegistryKey& RegistryDocument::Create(const std::wstring& path, bool* created) {
  return *CreateNear(path, static_cast<std::size_t>(-1), created);
}

RegistryKey* RegistryDocument::CreateNear(const std::wstring& path, std::size_t maxNewLevels, bool* created) {
  std::wstring folded = FoldedCopy(path);
  if (auto it = index_.find(folded); it != index_.end()) {
    if (created) *created = false;
    return &keys_[it->second];
  }
  // Every level of a created key exists, parents first: find the deepest level that exists,
  // then add the missing ones below it.
  std::vector<std::size_t> missing;
  // Tries each prefix, deepest first: for "a\b\c" it tries "a\b", then "a", and stops at the first
  // prefix that exists.
  for (std::size_t cut = path.rfind(L'\\'); cut != std::wstring::npos && cut > 0;
       cut = path.rfind(L'\\', cut - 1)) {
    if (index_.count(folded.substr(0, cut))) break;
    // missing.size() + 1 counts the key itself, so with a limit of 32 at most 31 parents are
    // added. Create passes the largest size_t, which sets no limit.
    if (missing.size() + 1 >= maxNewLevels) return nullptr;  // with the key, one level too many
    missing.push_back(cut);
  }
  if (created) *created = true;
  // Parents are appended in reverse order, top level first, which keeps keys_ ordered parents
  // before children.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    Append(path.substr(0, *it), folded.substr(0, *it));
  }
  return &Append(path, std::move(folded));
}

void RegistryDocument::Reindex() {
  index_.clear();
  for (std::size_t i = 0; i < keys_.size(); ++i) index_.emplace(FoldedCopy(keys_[i].path), i);
}

bool RegistryDocument::DeleteTree(const std::wstring& path) {
  const std::wstring parent = FoldedCopy(path);
  std::size_t before = keys_.size();
  // Matches keys whose first characters fold equal to the path and then end or go on with a
  // backslash. Deleting "a\b" removes "a\b\c" but not "a\bc".
  std::erase_if(keys_, [&](const RegistryKey& k) {
    if (k.path.size() < parent.size()) return false;
    if (k.path.size() > parent.size() && k.path[parent.size()] != L'\\') return false;
    return FoldedCopy(std::wstring_view(k.path).substr(0, parent.size())) == parent;
  });
  if (keys_.size() == before) return false;
  // Erasing shifts the positions of later keys, so every index entry is rebuilt.
  Reindex();
  return true;
}

void RegistryDocument::SetValue(RegistryKey& key, RegistryValue value) {
  std::wstring folded = FoldedCopy(value.name);
  if (auto it = key.valueIndex.find(folded); it != key.valueIndex.end()) {
    // The new value, with its name's new spelling, keeps the old one's place in the order written.
    key.values[it->second] = std::move(value);
    return;
  }
  key.valueIndex.emplace(std::move(folded), key.values.size());
  key.values.push_back(std::move(value));
}

const RegistryValue* RegistryDocument::GetValue(const RegistryKey& key, const std::wstring& name) {
  auto it = key.valueIndex.find(FoldedCopy(name));
  return it == key.valueIndex.end() ? nullptr : &key.values[it->second];
}

}  // namespace platform
