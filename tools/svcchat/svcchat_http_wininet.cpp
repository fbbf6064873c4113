// The module's GET over WinInet (synchronous: it runs on the module's own polling thread, or in
// `init`, and every wait is bounded by WinInet's time-outs).
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <wininet.h>

#include <cstdlib>

#include "svcchat_http.h"

namespace svcchat {
namespace {

constexpr DWORD kConnectMs = 2000;
// WinInet has no limit for a whole request: sending and each wait for the answer get the rest
// of the 3 s between them.
constexpr DWORD kSendMs = 1000;
constexpr DWORD kReceiveMs = 1000;
// Reading goes on past this cap to drain the answer, but a chunk is kept only while fewer bytes
// are held, so up to 1023 extra can stay.
constexpr std::size_t kKeep = 4096;

// Closes its WinInet handle on destruction; declared as session, connection, request, so they
// close in reverse order.
class Handle {
 public:
  explicit Handle(HINTERNET h) : h_(h) {}
  ~Handle() {
    if (h_) InternetCloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HINTERNET get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }

 private:
  HINTERNET h_;
};

// Measures first, then converts; text that fails to convert gives an empty string.
std::wstring Widen(const std::string& s) {
  if (s.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

void SetTimeout(HINTERNET h, DWORD option, DWORD ms) { InternetSetOptionW(h, option, &ms, sizeof ms); }

}  // namespace

std::string FetchBody(const std::string& host, const std::string& path) {
  // The host may carry a port ("127.0.0.1:8080").
  std::string name = host;
  INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
  if (const std::size_t colon = host.rfind(':'); colon != std::string::npos && host.find(':') == colon) {
    name = host.substr(0, colon);
    const unsigned long p = std::strtoul(host.c_str() + colon + 1, nullptr, 10);
    if (p == 0 || p > 65535) return {};
    port = static_cast<INTERNET_PORT>(p);
  }
  Handle session(InternetOpenW(L"svcchat", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!session) return {};
  SetTimeout(session.get(), INTERNET_OPTION_CONNECT_TIMEOUT, kConnectMs);
  SetTimeout(session.get(), INTERNET_OPTION_SEND_TIMEOUT, kSendMs);
  SetTimeout(session.get(), INTERNET_OPTION_RECEIVE_TIMEOUT, kReceiveMs);
  Handle connection(InternetConnectW(session.get(), Widen(name).c_str(), port, nullptr, nullptr,
                                     INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return {};
  Handle request(HttpOpenRequestW(connection.get(), L"GET", Widen(path).c_str(), nullptr, nullptr, nullptr,
                                  INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI |
                                      INTERNET_FLAG_NO_COOKIES,
                                  0));
  if (!request) return {};
  // The send and receive limits are set on the request handle as well as on the session.
  SetTimeout(request.get(), INTERNET_OPTION_SEND_TIMEOUT, kSendMs);
  SetTimeout(request.get(), INTERNET_OPTION_RECEIVE_TIMEOUT, kReceiveMs);
  // A send that fails or times out gives an empty result, which callers treat as a "no".
  if (!HttpSendRequestW(request.get(), nullptr, 0, nullptr, 0)) return {};
  DWORD status = 0, size = sizeof status;
  if (!HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) {
    return {};
  }
  std::string body;
  char buf[1024];
  // Reads until a read returns zero bytes, the end of the answer; any failed read discards
  // everything gathered.
  for (;;) {
    DWORD got = 0;
    if (!InternetReadFile(request.get(), buf, sizeof buf, &got)) return {};
    if (got == 0) break;
    if (body.size() < kKeep) body.append(buf, got);
  }
  return body;
}

}  // namespace svcchat
