/*
 * Finds libcurl at run time. LoadCurl runs Load exactly once under a once_flag. Load tries each
 * shared-object name in turn and binds every needed function into one static CurlLibrary through
 * BindAll. It then initialises the library globally. The first name that opens and binds fully
 * decides the result: a failed global init gives null without trying the next name.
 */
#include "curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace platform {

namespace {

// The ABI of both builds Debian ships is the same; they differ in the TLS library underneath.
constexpr const char* kNames[] = {"libcurl.so.4", "libcurl-gnutls.so.4"};

// Looks up one symbol and stores it cast to the member's own pointer type; false when the library
// lacks it.
template <typename F>
bool Bind(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(::dlsym(library, name));
  return function != nullptr;
}

bool BindAll(void* l, CurlLibrary& c) {
  // The && chain stops at the first missing function, so a false result can leave earlier members
  // set from this library.
  return Bind(l, "curl_global_init", c.global_init) && Bind(l, "curl_easy_init", c.easy_init) &&
         Bind(l, "curl_easy_setopt", c.easy_setopt) && Bind(l, "curl_easy_getinfo", c.easy_getinfo) &&
         Bind(l, "curl_easy_pause", c.easy_pause) && Bind(l, "curl_easy_cleanup", c.easy_cleanup) &&
         Bind(l, "curl_multi_init", c.multi_init) && Bind(l, "curl_multi_add_handle", c.multi_add_handle) &&
         Bind(l, "curl_multi_remove_handle", c.multi_remove_handle) &&
         Bind(l, "curl_multi_perform", c.multi_perform) && Bind(l, "curl_multi_info_read", c.multi_info_read) &&
         Bind(l, "curl_multi_poll", c.multi_poll) && Bind(l, "curl_multi_cleanup", c.multi_cleanup) &&
         Bind(l, "curl_slist_append", c.slist_append) && Bind(l, "curl_slist_free_all", c.slist_free_all);
}

const CurlLibrary* Load() {
  static CurlLibrary library;
  for (const char* name : kNames) {
    void* handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!handle) continue;
    // A library without every function is closed and the next name is tried; RTLD_NOW makes its
    // own unresolved references fail at dlopen instead of at a later call.
    if (!BindAll(handle, library)) {
      ::dlclose(handle);
      continue;
    }
    // Once initialised, the library may have left clean-up for the process's end: it stays.
    return library.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK ? &library : nullptr;
  }
  return nullptr;
}

}  // namespace

const CurlLibrary* LoadCurl() {
  static std::once_flag once;
  static const CurlLibrary* loaded = nullptr;
  std::call_once(once, [] { loaded = Load(); });
  return loaded;
}

}  // namespace platform
