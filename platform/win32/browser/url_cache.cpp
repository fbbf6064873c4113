// Clearing the Internet cache.
#include "win32/win32_sdk.h"
#include <shlobj.h>
#include <wininet.h>

#include <vector>

#include "win32/browser/url_cache.h"

namespace platform::win32 {

namespace {

// Cookies are entries of the cache as well: they stay.
bool IsCookie(const INTERNET_CACHE_ENTRY_INFOW& entry) {
  if (entry.CacheEntryType & COOKIE_CACHE_ENTRY) return true;
  const wchar_t* url = entry.lpszSourceUrlName;
  return url && ::_wcsnicmp(url, L"cookie:", 7) == 0;
}

// One step of the enumeration into `buffer`, growing it as the system asks.
template <class Step>
bool Fetch(std::vector<unsigned char>& buffer, Step step) {
  for (;;) {
    ::DWORD size = static_cast<::DWORD>(buffer.size());
    if (step(reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(buffer.data()), &size)) return true;
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || size <= buffer.size()) return false;
    buffer.resize(size);
  }
}

}  // namespace

bool DeleteUrlCacheEntries() {
  std::vector<unsigned char> buffer(4096);
  ::HANDLE find = nullptr;
  bool found = Fetch(buffer, [&](INTERNET_CACHE_ENTRY_INFOW* info, ::DWORD* size) {
    find = ::FindFirstUrlCacheEntryW(nullptr, info, size);
    return find != nullptr;
  });
  if (!found) return ::GetLastError() == ERROR_NO_MORE_ITEMS;
  bool ok = true;
  for (;;) {
    const auto* entry = reinterpret_cast<const INTERNET_CACHE_ENTRY_INFOW*>(buffer.data());
    if (!IsCookie(*entry) && entry->lpszSourceUrlName && !::DeleteUrlCacheEntryW(entry->lpszSourceUrlName)) {
      // An entry that went meanwhile is gone all the same.
      if (::GetLastError() != ERROR_FILE_NOT_FOUND) ok = false;
    }
    if (!Fetch(buffer, [&](INTERNET_CACHE_ENTRY_INFOW* info, ::DWORD* size) {
          return ::FindNextUrlCacheEntryW(find, info, size) != FALSE;
        })) {
      if (::GetLastError() != ERROR_NO_MORE_ITEMS) ok = false;
      break;
    }
  }
  ::FindCloseUrlCache(find);
  return ok;
}

std::wstring InternetCacheFolder() {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_INTERNET_CACHE, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
  std::wstring folder(path);
  for (wchar_t& c : folder)
    if (c == L'/') c = L'\\';
  return folder;
}

}  // namespace platform::win32
