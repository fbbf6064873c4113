// The profile (INI) file's text in memory, the layer under the profile functions: the bytes before
// the first zero byte are a file (a leading BOM dropped; UTF-8, or GBK when they are not valid
// UTF-8, as the profile reader decides), the bytes after it a value to write. Properties:
//  - writing the document out and reading it back changes no key's value, and a second round
//    gives the same text;
//  - a written value reads back as the value less blanks at its ends and one pair of enclosing
//    quotes (what a profile value cannot keep), also after the text went through UTF-8;
//  - the write changes no other key.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <optional>
#include <string>
#include <string_view>

#include "core/ini_document.h"
#include "platform/text.h"
#include "tests/fuzz/profile_value.h"

namespace {

using platform::IniDocument;

struct Probe {
  const wchar_t* section;
  const wchar_t* key;
};
constexpr Probe kProbes[] = {{L"dkmr", L"start"}, {L"dkmr", L"filename"}, {L"dkmr", L"uid"},
                             {L"DKMR", L"HotKey"}, {L"other", L"uid"},     {L"", L"a"}};

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "profile_text_fuzz: %s\n", what);
  std::abort();
}

std::wstring Decode(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return platform::IsValidUtf8(bytes) ? platform::Utf8ToWide(bytes) : platform::AnsiToWide(bytes);
}

// The document as the profile functions would find it after writing it to a file: UTF-8, with a
// byte-order mark in front when the text itself starts with that character.
IniDocument ThroughFile(const IniDocument& doc) {
  std::string bytes = platform::WideToUtf8(doc.Serialize());
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.insert(0, "\xEF\xBB\xBF");
  return IniDocument::Parse(Decode(bytes));
}

bool SameKeys(const IniDocument& a, const IniDocument& b, const Probe* skip) {
  for (const Probe& p : kProbes) {
    if (skip && std::wstring_view(p.key).size() == std::wstring_view(skip->key).size()) {
      // Names compare without regard to letter case: a probe that names the written key is skipped.
      bool same = true;
      for (std::size_t i = 0; p.key[i]; ++i) same = same && std::towlower(p.key[i]) == std::towlower(skip->key[i]);
      std::wstring_view s1(p.section), s2(skip->section);
      bool sameSection = s1.size() == s2.size();
      for (std::size_t i = 0; sameSection && i < s1.size(); ++i) sameSection = std::towlower(s1[i]) == std::towlower(s2[i]);
      if (same && sameSection) continue;
    }
    if (a.Get(p.section, p.key) != b.Get(p.section, p.key)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::size_t zero = all.find('\0');
  const std::string_view fileBytes = all.substr(0, zero);
  const std::wstring text = Decode(fileBytes);

  const IniDocument doc = IniDocument::Parse(text);
  const IniDocument again = ThroughFile(doc);
  if (!SameKeys(doc, again, nullptr)) Fail("a value changed through a file");
  if (again.Serialize() != doc.Serialize()) Fail("the text changed through a file");

  if (zero == std::string_view::npos) return 0;
  const std::wstring value = platform::Utf8ToWide(all.substr(zero + 1));
  if (value.find(L'\n') != std::wstring::npos) return 0;  // a line break in a value starts a new line
  const Probe& target = kProbes[value.size() % std::size(kProbes)];
  if (!*target.section) return 0;
  IniDocument written = doc;
  written.Set(target.section, target.key, value);
  if (!SameKeys(doc, written, &target)) Fail("the write changed another key");
  // The profile functions read a written file back from its text.
  const IniDocument reread = ThroughFile(written);
  const std::optional<std::wstring> read = reread.Get(target.section, target.key);
  if (!read || *read != fuzzing::AsStored(value)) Fail("the written value does not read back");
  if (!SameKeys(doc, reread, &target)) Fail("another key changed through the file");
  return 0;
}
