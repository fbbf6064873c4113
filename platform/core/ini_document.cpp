/*
 * Parses INI text into Line records that keep each raw line beside its kind, name and value, so
 * Serialize writes every untouched line back exactly. Get and Set both use the first header whose
 * name matches ignoring case, and they scan only up to the next header. Set rewrites a matching
 * key line or inserts a new one, and appends a new section when none matches.
 */
#include "ini_document.h"

#include <algorithm>
#include <cwctype>
#include <limits>

#include "platform/text_case.h"
#include "text_lines.h"

namespace platform {
namespace {

std::wstring Trim(const std::wstring& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::iswspace(static_cast<wint_t>(s[b]))) ++b;
  while (e > b && std::iswspace(static_cast<wint_t>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

bool EqualNoCase(const std::wstring& a, const std::wstring& b) { return EqualsIgnoringCase(a, b); }

}  // namespace

IniDocument IniDocument::Parse(const std::wstring& text) {
  IniDocument doc;
  ForEachLine(std::wstring_view(text), [&](std::wstring_view raw) {
    Line line;
    line.raw = std::wstring(raw);
    std::wstring t = Trim(line.raw);
    // A section needs '[' first and some ']' after it; text after the ']' is ignored, and "[]"
    // names an empty section.
    if (t.size() >= 2 && t.front() == L'[') {
      std::size_t close = t.find(L']');
      if (close != std::wstring::npos) {
        line.kind = Line::kSection;
        line.name = Trim(t.substr(1, close - 1));
      }
    } else if (!t.empty() && t.front() != L';') {
      std::size_t eq = t.find(L'=');
      if (eq != std::wstring::npos) {
        line.kind = Line::kKey;
        line.name = Trim(t.substr(0, eq));
        line.value = Trim(t.substr(eq + 1));
        // One pair of surrounding double quotes is removed, so "a b" reads as a b.
        if (line.value.size() >= 2 && line.value.front() == L'"' && line.value.back() == L'"') {
          line.value = line.value.substr(1, line.value.size() - 2);
        }
      }
    }
    doc.lines_.push_back(std::move(line));
  });
  return doc;
}

std::wstring IniDocument::Serialize() const {
  std::wstring out;
  for (const Line& l : lines_) {
    out += l.raw;
    // Every line, the last one included, ends with CRLF.
    out += L"\r\n";
  }
  return out;
}

int IniDocument::FindSection(const std::wstring& section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == Line::kSection && EqualNoCase(lines_[i].name, section)) return static_cast<int>(i);
  }
  return -1;
}

std::optional<std::wstring> IniDocument::Get(const std::wstring& section, const std::wstring& key) const {
  int s = FindSection(section);
  if (s < 0) return std::nullopt;
  // Only the first matching section is searched, and the scan stops at the next header.
  for (std::size_t i = s + 1; i < lines_.size() && lines_[i].kind != Line::kSection; ++i) {
    if (lines_[i].kind == Line::kKey && EqualNoCase(lines_[i].name, key)) return lines_[i].value;
  }
  return std::nullopt;
}

void IniDocument::Set(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
  Line kv;
  kv.kind = Line::kKey;
  kv.name = key;
  kv.value = value;
  kv.raw = key + L"=" + value;
  int s = FindSection(section);
  if (s < 0) {
    Line head;
    head.kind = Line::kSection;
    head.name = section;
    head.raw = L"[" + section + L"]";
    lines_.push_back(head);
    lines_.push_back(kv);
    return;
  }
  std::size_t insertAt = s + 1;
  for (std::size_t i = s + 1; i < lines_.size() && lines_[i].kind != Line::kSection; ++i) {
    if (lines_[i].kind == Line::kKey) {
      if (EqualNoCase(lines_[i].name, key)) {
        // The stored key's spelling is kept, and the line's raw text is rebuilt from it.
        kv.name = lines_[i].name;
        kv.raw = lines_[i].name + L"=" + value;
        lines_[i] = kv;
        return;
      }
      // New keys go after the section's last key line, so comments or blank lines after it stay
      // below; with no keys they go right after the header.
      insertAt = i + 1;
    }
  }
  lines_.insert(lines_.begin() + static_cast<long>(insertAt), kv);
}

int ParseProfileInt(std::wstring_view s) {
  std::size_t i = 0;
  while (i < s.size() && std::iswspace(static_cast<wint_t>(s[i]))) ++i;
  const bool negative = i < s.size() && s[i] == L'-';
  if (negative) ++i;
  // Count in the negative range, which holds INT_MIN, and stop growing at its end.
  constexpr long long kMin = std::numeric_limits<int>::min();
  long long n = 0;
  for (; i < s.size() && s[i] >= L'0' && s[i] <= L'9'; ++i) {
    // Example: "2147483648" reaches -2147483648 and stops there, then the positive branch returns
    // INT_MAX. Clamping at each step keeps n * 10 within long long.
    n = std::max(kMin, n * 10 - (s[i] - L'0'));
  }
  if (negative) return static_cast<int>(n);
  return n < -static_cast<long long>(std::numeric_limits<int>::max())
             ? std::numeric_limits<int>::max()
             : static_cast<int>(-n);
}

}  // namespace platform
