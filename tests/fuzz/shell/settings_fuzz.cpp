// The settings file static.ini as the launcher reads it: the bytes go into a file (UTF-8, or GBK
// when they are not valid UTF-8) and LoadSettings runs on it. Properties:
//  - profile numbers read as the C library's wcstoll reads the text whenever the number fits an
//    int ("+" aside, which the profile functions do not take); a number that does not fit never
//    wraps into another one: it reads as the default, 0 or the nearest end of the int range;
//  - the boss-key value is wcstol's reading of "hotkey" brought into the int range, -1 when empty;
//  - a later start ("start" reads as 1) writes nothing: the file keeps its bytes;
//  - a first start derives the ids from "filename" with SplitInstallerName, then "start" reads
//    as 1 and "filename" and "uid" read back as those ids (less blanks at their ends and one pair
//    of enclosing quotes, which a profile value cannot keep);
//  - its writes change no other key, whatever the encoding the file had.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>

#include "common/installer_name.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "shell/settings.h"
#include "tests/fuzz/scratch_folder.h"
#include "tests/fuzz/profile_value.h"

namespace {

const wchar_t kSection[] = L"dkmr";
const wchar_t kMissing[] = L"\uFDD0missing";

std::wstring Read(const std::wstring& path, const wchar_t* section, const wchar_t* key) {
  return platform::GetPrivateProfileString(section, key, kMissing, path, 1u << 20);
}

// The profile functions' reading of a number, as the C library does it where the number fits.
// Returns what they read.
int CheckProfileInt(const std::wstring& path, const wchar_t* key) {
  const int def = -1;
  const int got = platform::GetPrivateProfileInt(kSection, key, def, path);
  const std::wstring text = Read(path, kSection, key);
  if (text == kMissing) {
    if (got != def) std::abort();
    return got;
  }
  std::size_t i = 0;
  while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i]))) ++i;
  if (i < text.size() && text[i] == L'+') return got;  // not a sign these functions know
  errno = 0;
  const long long want = std::wcstoll(text.c_str() + i, nullptr, 10);
  if (errno == 0 && want >= INT_MIN && want <= INT_MAX) {
    if (got != want) std::abort();
  } else if (got != def && got != 0 && got != INT_MAX && got != INT_MIN) {
    std::abort();
  }
  return got;
}

int BossKeyOracle(const std::wstring& text) {
  if (text.empty()) return -1;
  const long v = std::wcstol(text.c_str(), nullptr, 10);
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

std::string FileBytes(const std::string& path) {
  std::string out;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
  }
  return out;
}

// Keys LoadSettings never writes, in its section and in another one.
struct Kept {
  const wchar_t* section;
  const wchar_t* key;
};
constexpr Kept kKept[] = {{L"dkmr", L"hotkey"}, {L"dkmr", L"hotName"}, {L"dkmr", L"gid"}, {L"other", L"uid"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = fuzzing::ScratchFolder("settings") + "/static.ini";
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    std::abort();
  }
  const std::wstring path = platform::Utf8ToWide(file);

  const bool laterStart = CheckProfileInt(path, L"start") == 1;
  CheckProfileInt(path, L"hotkey");
  const std::wstring hotkey = ReadSetting(path, L"hotkey", L"121");
  const std::wstring hotName = ReadSetting(path, L"hotName", L"F10");
  const std::wstring fileName = ReadSetting(path, L"filename", L"");
  const std::wstring uid = ReadSetting(path, L"uid", L"");
  std::wstring kept[std::size(kKept)];
  for (std::size_t i = 0; i < std::size(kKept); ++i) kept[i] = Read(path, kKept[i].section, kKept[i].key);

  const LauncherSettings s = LoadSettings(path);

  if (s.bossKeyValue != BossKeyOracle(hotkey)) std::abort();
  if (s.bossKeyName != hotName || s.bossKeyName.size() > 259) std::abort();
  if (laterStart) {
    if (s.secondUserId != fileName || s.userId != uid) std::abort();
    if (FileBytes(file) != std::string(reinterpret_cast<const char*>(data), size)) std::abort();
    return 0;
  }
  const InstallerNameIds ids = fileName.empty() ? InstallerNameIds{} : SplitInstallerName(fileName);
  if (s.userId != ids.userId || s.secondUserId != ids.secondUserId) std::abort();
  if (platform::GetPrivateProfileInt(kSection, L"start", -1, path) != 1) std::abort();
  if (ReadSetting(path, L"filename", L"") != fuzzing::AsStored(ids.secondUserId)) std::abort();
  if (ReadSetting(path, L"uid", L"") != fuzzing::AsStored(ids.userId)) std::abort();
  for (std::size_t i = 0; i < std::size(kKept); ++i) {
    if (Read(path, kKept[i].section, kKept[i].key) != kept[i]) std::abort();
  }
  return 0;
}
