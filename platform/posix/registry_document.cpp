#include "registry_document.h"

#include <cstdio>
#include <cwctype>

#include "platform/text.h"
#include "platform/text_case.h"

namespace platform {
namespace {

constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegDword = 4;

bool SameText(const std::wstring& a, const std::wstring& b) { return EqualsIgnoringCase(a, b); }

// `path` is `parent` or lies below it.
bool AtOrBelow(const std::wstring& path, const std::wstring& parent) {
  if (path.size() < parent.size()) return false;
  if (!SameText(path.substr(0, parent.size()), parent)) return false;
  return path.size() == parent.size() || path[parent.size()] == L'\\';
}

std::string Quote(const std::wstring& text) {
  std::string out = "\"";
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
  return std::nullopt;
}

std::optional<std::uint32_t> ParseHex32(std::string_view s) {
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
  auto flush = [&] {
    if (level.empty()) return;
    if (!out.empty()) out += L'\\';
    out += level;
    level.clear();
  };
  for (wchar_t c : path) {
    if (c == L'\n' || c == L'\r' || c == L'\0') return std::nullopt;
    if (c == L'\\') {
      flush();
    } else {
      level += c;
    }
  }
  flush();
  if (out.empty()) return std::nullopt;
  return out;
}

RegistryDocument RegistryDocument::Parse(std::string_view text) {
  RegistryDocument doc;
  RegistryKey* current = nullptr;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      current = nullptr;
      if (line.size() < 2 || line.back() != ']') continue;
      auto path = NormalizeKeyPath(Utf8ToWide(line.substr(1, line.size() - 2)));
      if (path) current = &doc.Create(*path, nullptr);
      continue;
    }
    if (!current || line[0] != '"') continue;
    std::size_t i = 0;
    auto name = Unquote(line, i);
    if (!name || i >= line.size() || line[i] != '=') continue;
    ++i;
    RegistryValue v;
    v.name = *name;
    if (i < line.size() && line[i] == '"') {
      auto data = Unquote(line, i);
      if (!data || i != line.size()) continue;
      v.type = kRegSz;
      v.text = *data;
    } else if (line.substr(i, 6) == "dword:") {
      auto n = ParseHex32(line.substr(i + 6));
      if (!n) continue;
      v.type = kRegDword;
      v.number = *n;
    } else {
      continue;
    }
    SetValue(*current, std::move(v));
  }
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
  for (RegistryKey& k : keys_) {
    if (SameText(k.path, path)) return &k;
  }
  return nullptr;
}

RegistryKey& RegistryDocument::Create(const std::wstring& path, bool* created) {
  // Parents first, so that every level of a created key exists.
  std::size_t cut = 0;
  while ((cut = path.find(L'\\', cut)) != std::wstring::npos) {
    std::wstring parent = path.substr(0, cut);
    if (!Find(parent)) keys_.push_back(RegistryKey{parent, {}});
    ++cut;
  }
  if (RegistryKey* k = Find(path)) {
    if (created) *created = false;
    return *k;
  }
  if (created) *created = true;
  keys_.push_back(RegistryKey{path, {}});
  return keys_.back();
}

bool RegistryDocument::DeleteTree(const std::wstring& path) {
  std::size_t before = keys_.size();
  std::erase_if(keys_, [&](const RegistryKey& k) { return AtOrBelow(k.path, path); });
  return keys_.size() != before;
}

void RegistryDocument::SetValue(RegistryKey& key, RegistryValue value) {
  for (RegistryValue& v : key.values) {
    if (SameText(v.name, value.name)) {
      v = std::move(value);
      return;
    }
  }
  key.values.push_back(std::move(value));
}

const RegistryValue* RegistryDocument::GetValue(const RegistryKey& key, const std::wstring& name) {
  for (const RegistryValue& v : key.values) {
    if (SameText(v.name, name)) return &v;
  }
  return nullptr;
}

}  // namespace platform
