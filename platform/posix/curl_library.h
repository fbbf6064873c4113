#pragma once
// libcurl, loaded when the program first needs it instead of when the program starts: with the
// thirty-odd libraries it brings (TLS, Kerberos, LDAP, HTTP/2, ...) it costs a program's start
// several milliseconds, a silent installer's most of all, although its first request comes late.
#include <curl/curl.h>

namespace platform {

struct CurlLibrary {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_pause) easy_pause;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_multi_init) multi_init;
  decltype(&::curl_multi_add_handle) multi_add_handle;
  decltype(&::curl_multi_remove_handle) multi_remove_handle;
  decltype(&::curl_multi_perform) multi_perform;
  decltype(&::curl_multi_info_read) multi_info_read;
  decltype(&::curl_multi_poll) multi_poll;
  decltype(&::curl_multi_cleanup) multi_cleanup;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
};

// The library, loaded and initialised on the first call from any thread (later calls wait for
// that one); null when it cannot be loaded or lacks a function, then on every call. It stays
// loaded until the process ends.
const CurlLibrary* LoadCurl();

}  // namespace platform
