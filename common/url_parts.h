#pragma once
// Splitting an address into what an HTTP request needs, with the canonical form the browser
// gives it: a space, a control character or a character outside ASCII in the path or query is
// percent-encoded as UTF-8 bytes; "." and ".." path segments are resolved; the fragment is
// dropped; nothing else is escaped (a "|" or an existing "%xx" goes out as it is).
#include <cstdint>
#include <string>

enum class UrlService { Http, Https, Ftp, File, Other };

struct UrlParts {
  UrlService service = UrlService::Other;
  std::wstring server;   // host name or address; an IPv6 address without its brackets
  std::uint16_t port = 0;  // the scheme's default port where the address names none
  std::wstring object;   // path with query, canonical, beginning with "/"
};

// Returns false when the address cannot be split: no scheme, or an http/https address without a
// valid host or port. For other schemes only `service` is set.
bool ParseUrl(const std::wstring& url, UrlParts& parts);
