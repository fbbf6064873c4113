#pragma once
// The module's one network call, one file per platform: svcchat_http_curl.cpp (libcurl) and
// svcchat_http_wininet.cpp (WinInet).
#include <string>

namespace svcchat {

// GET http://<host><path> with a 2 s connection limit and a 3 s limit for the whole request; the
// body (at most 4096 bytes are kept), or nothing when the request fails.
std::string FetchBody(const std::string& host, const std::string& path);

}  // namespace svcchat
