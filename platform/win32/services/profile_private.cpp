// Profile files through the system's profile functions.
//
// The system reads a profile file without a byte-order mark in the ANSI code page and one that
// starts with the UTF-16 mark as UTF-16. Files of ours hold Chinese text whatever the system's
// code page, so the system's functions only ever see UTF-16 files: a file this layer creates is
// UTF-16 with its mark, and a file in another encoding (UTF-8, else GBK, as the other platforms
// write them) is read by our own reader and turned into UTF-16 on its first write. Two promises of our interface differ from the system's functions and are
// kept here: a value longer than the caller's buffer is cut to size - 1 characters on every
// length (the system's functions cut inside their own buffer), and an integer beyond the range of
// int reads as the nearest end of the range instead of wrapping.
#include <vector>

#include "../../core/ini_document.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "win32/win32_sdk.h"

#include "native_path.h"

namespace platform {
namespace {

constexpr std::size_t kMaxFileBytes = 16u << 20;

// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> ReadBytes(const std::wstring& file) {
  ::HANDLE h = ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string out;
  char buf[16384];
  ::DWORD got = 0;
  bool ok = true;
  while ((ok = ::ReadFile(h, buf, sizeof buf, &got, nullptr) != 0) && got > 0) {
    out.append(buf, got);
    if (out.size() > kMaxFileBytes) {
      ok = false;
      break;
    }
  }
  ::CloseHandle(h);
  if (!ok) return std::nullopt;
  return out;
}

bool IsUtf16File(const std::string& bytes) { return bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE'; }

// The text of a file in UTF-8 (with or without its mark), else GBK.
std::wstring DecodeNarrow(std::string bytes) {
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  return IsValidUtf8(bytes) ? Utf8ToWide(bytes) : AnsiToWide(bytes);
}

// The value of the key, or nothing when the file, section or key is missing.
std::optional<std::wstring> ReadValue(const std::wstring& section, const std::wstring& key, const std::wstring& path) {
  const std::wstring file = win32::NativePath(path);
  std::optional<std::string> bytes = ReadBytes(file);
  if (!bytes) return std::nullopt;
  if (!IsUtf16File(*bytes)) return IniDocument::Parse(DecodeNarrow(std::move(*bytes))).Get(section, key);
  // A default no value can equal tells a missing key from an empty one.
  static const wchar_t kMissing[] = L"\x1\x2\x3";
  std::vector<wchar_t> buf(1024);
  for (;;) {
    const ::DWORD n = ::GetPrivateProfileStringW(section.c_str(), key.c_str(), kMissing, buf.data(),
                                                 static_cast<::DWORD>(buf.size()), file.c_str());
    if (n + 1 < buf.size() || buf.size() >= (1u << 24)) {
      std::wstring value(buf.data(), n);
      if (value == kMissing) return std::nullopt;
      return value;
    }
    buf.resize(buf.size() * 4);
  }
}

// Writes `text` as a UTF-16 file with its mark beside `file` and renames it over `file`.
bool ReplaceWithUnicode(const std::wstring& file, const std::wstring& text) {
  const std::wstring tmp = file + L".tmp" + std::to_wstring(::GetCurrentProcessId());
  ::HANDLE h = ::CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  std::wstring all = L"\uFEFF" + text;
  const ::DWORD size = static_cast<::DWORD>(all.size() * sizeof(wchar_t));
  ::DWORD written = 0;
  const bool ok = ::WriteFile(h, all.data(), size, &written, nullptr) && written == size;
  ::CloseHandle(h);
  if (ok && ::MoveFileExW(tmp.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  ::DeleteFileW(tmp.c_str());
  return false;
}

// Makes the file one the system's functions read and write as UTF-16: a missing file is created
// empty with the mark, a file in another encoding is converted.
bool PrepareUnicodeFile(const std::wstring& file) {
  std::optional<std::string> bytes = ReadBytes(file);
  if (!bytes) return ::GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES && ReplaceWithUnicode(file, L"");
  if (IsUtf16File(*bytes)) return true;
  return ReplaceWithUnicode(file, DecodeNarrow(std::move(*bytes)));
}

}  // namespace

std::wstring GetPrivateProfileString(const std::wstring& section, const std::wstring& key, const std::wstring& def,
                                     const std::wstring& path, std::size_t bufferChars) {
  if (bufferChars == 0) return L"";
  std::wstring value = ReadValue(section, key, path).value_or(def);
  if (value.size() > bufferChars - 1) value.resize(bufferChars - 1);
  return value;
}

int GetPrivateProfileInt(const std::wstring& section, const std::wstring& key, int def, const std::wstring& path) {
  std::optional<std::wstring> v = ReadValue(section, key, path);
  return v ? ParseProfileInt(*v) : def;
}

bool WritePrivateProfileString(const std::wstring& section, const std::wstring& key, const std::wstring& value,
                               const std::wstring& path) {
  const std::wstring file = win32::NativePath(path);
  if (file.empty() || !PrepareUnicodeFile(file)) return false;
  return ::WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), file.c_str()) != 0;
}

}  // namespace platform
