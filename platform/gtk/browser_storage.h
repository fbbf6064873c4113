#pragma once
// Where the browser engine keeps the program's browser data: cookies (with the player's login),
// local storage and the like below the user's data folder, the cache and the copy of the
// web-process extension below the user's cache folder. Every folder is private to the user.
//
//   <XDG data home>/<program>/webkit      data
//   <XDG cache home>/<program>/webkit     cache
//   <XDG cache home>/<program>/webext-*   the extension copy
//
// <program> is the program's name (its file name). Both <program> folders belong to the program
// alone and are made private as well.
#include <string>

namespace platform::gtk {

struct BrowserFolders {
  std::string data;
  std::string cache;
  std::string cookies;  // the cookie store file inside `data`
};

// The data and cache folders, made private; the cookie store is made an owner-only file before
// the engine first opens it (the store's journal files then take the same permissions).
BrowserFolders PrepareBrowserFolders();

// The cache folder's path, as PrepareBrowserFolders names it, without making anything.
std::string BrowserCachePath();

// <XDG cache home>/<program>/<name>, made private; empty when it cannot be made so.
std::string PrivateCacheFolder(const std::string& name);

}  // namespace platform::gtk
