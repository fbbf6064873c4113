/*
 * Serves the private-profile read and write calls from one process-wide ProfileCache, which
 * reaches the disk through SystemProfileFileAccess; wide paths become UTF-8 before every lookup.
 */
#include "platform/profile.h"
#include "platform/text.h"
#include "profile_file_access.h"

namespace platform {
namespace {

// One cache for the process: the settings are read from several threads.
ProfileCache& Cache() {
  // A function-local static is built once, on first use, even when several threads call Cache
  // together.
  static ProfileCache cache(SystemProfileFileAccess());
  return cache;
}

}  // namespace

std::wstring GetPrivateProfileString(const std::wstring& section, const std::wstring& key,
                                     const std::wstring& def, const std::wstring& path,
                                     std::size_t bufferChars) {
  std::wstring value = Cache().Get(WideToUtf8(path), section, key).value_or(def);
  if (bufferChars == 0) return L"";
  // The buffer size counts a terminator: with bufferChars 4, "hello" comes back as "hel".
  if (value.size() > bufferChars - 1) value.resize(bufferChars - 1);
  return value;
}

int GetPrivateProfileInt(const std::wstring& section, const std::wstring& key, int def,
                         const std::wstring& path) {
  auto v = Cache().Get(WideToUtf8(path), section, key);
  // A key that exists, even with an empty value, goes through ParseProfileInt; only a missing
  // file, section or key gives def.
  return v ? ParseProfileInt(*v) : def;
}

bool WritePrivateProfileString(const std::wstring& section, const std::wstring& key,
                               const std::wstring& value, const std::wstring& path) {
  return Cache().Set(WideToUtf8(path), section, key, value);
}

}  // namespace platform
