#pragma once
// Where the client's browser engine keeps what it stores for the player, and which entries of
// those folders are the client's own. Plain rules; no file access here.
#include <string>
#include <vector>

namespace unists {

// The folders named after the client program: one in the user's data folder (cookies with the
// login, site storage) and one in the user's cache folder (the web cache and the copied
// web-process extension).
struct ClientDataFolder {
  std::wstring path;
  bool cache = false;  // the one in the cache folder
};
std::vector<ClientDataFolder> ClientDataFolders(const std::wstring& dataHome, const std::wstring& cacheHome);

// The user's cache folder: $XDG_CACHE_HOME when it is an absolute path (`xdgCacheHome`, null
// when unset), else <home>/.cache. Empty when neither is known.
std::wstring CacheHomeFrom(const char* xdgCacheHome, const std::wstring& home);

// Whether the entry `name` of a client data folder is the client's: "webkit" in both, and in
// the cache folder also the extension's folders "webext-" followed by 16 lower-case hex digits.
bool IsClientDataEntry(const ClientDataFolder& folder, const std::wstring& name);

}  // namespace unists
