/*
 * Works out where the client's browser engine keeps per-user data and which entries there belong
 * to the client, without touching the file system. CacheHomeFrom picks the cache root.
 * ClientDataFolders appends the client's file name to each non-empty root. The uninstaller then
 * applies IsClientDataEntry to each name it finds in those folders.
 */
#include "client_data.h"

#include "install_names.h"
#include "platform/text.h"

namespace unists {
namespace {

constexpr wchar_t kEngineFolder[] = L"webkit";
constexpr wchar_t kExtensionPrefix[] = L"webext-";
// With the 7-character prefix, a matching name is exactly 23 characters long.
constexpr std::size_t kExtensionTagDigits = 16;

bool IsLowerHex(wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f'); }

std::wstring WithoutTrailingSlashes(std::wstring p) {
  while (p.size() > 1 && p.back() == L'/') p.pop_back();
  return p;
}

}  // namespace

std::vector<ClientDataFolder> ClientDataFolders(const std::wstring& dataHome, const std::wstring& cacheHome) {
  // The browser engine names both after the running program, the client's file name.
  std::vector<ClientDataFolder> out;
  // An empty root is skipped, so no relative path such as "/<client>" is ever produced.
  if (!dataHome.empty()) out.push_back({dataHome + L"/" + installer::kClientFile, false});
  if (!cacheHome.empty()) out.push_back({cacheHome + L"/" + installer::kClientFile, true});
  return out;
}

std::wstring CacheHomeFrom(const char* xdgCacheHome, const std::wstring& home) {
  // A relative or empty XDG_CACHE_HOME is ignored and the home-based default is used instead.
  if (xdgCacheHome && xdgCacheHome[0] == '/') return WithoutTrailingSlashes(platform::Utf8ToWide(xdgCacheHome));
  return home.empty() ? home : home + L"/.cache";
}

bool IsClientDataEntry(const ClientDataFolder& folder, const std::wstring& name) {
  if (name == kEngineFolder) return true;
  if (!folder.cache) return false;
  const std::wstring prefix = kExtensionPrefix;
  // "webext-0123456789abcdef" passes, while "webext-0123456789ABCDEF" fails the loop below, and
  // any name that is not 23 characters long fails here.
  if (name.size() != prefix.size() + kExtensionTagDigits || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    if (!IsLowerHex(name[i])) return false;
  }
  return true;
}

}  // namespace unists
