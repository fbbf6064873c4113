#pragma once
// HTTP requests in the shape of the platform's internet API: a session handle opened once and
// reused, a connection handle per server, a request handle per GET, headers added one by one,
// the body pulled in pieces. Every call is synchronous and blocks its thread.
//
// Failures return FALSE (or a null handle); InternetGetLastError() then gives the platform's
// error number (ERROR_INTERNET_TIMEOUT for a time-out, and so on; see platform/errors.h).
//
// Every wait has an end. Defaults (each can be changed per session, see INTERNET_OPTION_*):
//  - a connection attempt (name look-up, TCP, TLS) gives up after 10 s;
//  - once connected, 10 s without a single byte from the server is a time-out; idle time runs
//    from the last byte that arrived, not from the last complete header line or body piece;
//  - fewer than 1 byte per second on average over a 10 s period is a time-out (a trickle);
//  - a request (connection, request, head and body) takes at most 30 s from HttpSendRequest,
//    however the server paces its answer.
// All of them fail the call with ERROR_INTERNET_TIMEOUT. Time spent while the answer waits for
// the caller to read it (the caller's own pace) does not count as idle or slow.
//
// An answer whose header section does not end (the connection closes before the blank line)
// fails with ERROR_HTTP_INVALID_SERVER_RESPONSE. Certificates are checked against the system's
// trust store; INTERNET_FLAG_IGNORE_CERT_CN_INVALID waives only the host name check. Redirects
// are followed (http and https only, at most 10). The proxy comes from the usual environment
// variables (http_proxy, https_proxy, no_proxy).
#include <atomic>
#include <string>

#include "platform/errors.h"
#include "platform/types.h"

namespace platform {

struct InternetHandle;
using HINTERNET = InternetHandle*;
using INTERNET_PORT = WORD;
using DWORD_PTR = std::uintptr_t;

constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
constexpr DWORD INTERNET_SERVICE_HTTP = 3;
constexpr INTERNET_PORT INTERNET_DEFAULT_HTTP_PORT = 80;
constexpr INTERNET_PORT INTERNET_DEFAULT_HTTPS_PORT = 443;

// Connection and request flags.
constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000u;
constexpr DWORD INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000u;
constexpr DWORD INTERNET_FLAG_KEEP_CONNECTION = 0x00400000u;
constexpr DWORD INTERNET_FLAG_SECURE = 0x00800000u;
constexpr DWORD INTERNET_FLAG_IGNORE_CERT_CN_INVALID = 0x00001000u;

constexpr DWORD HTTP_ADDREQ_FLAG_ADD_IF_NEW = 0x10000000u;
constexpr DWORD HTTP_ADDREQ_FLAG_ADD = 0x20000000u;

// Options (InternetSetOption on a session handle; values in milliseconds as a DWORD).
constexpr DWORD INTERNET_OPTION_CONNECT_TIMEOUT = 2;
constexpr DWORD INTERNET_OPTION_SEND_TIMEOUT = 5;
// Longest time without a byte from the server once connected.
constexpr DWORD INTERNET_OPTION_RECEIVE_TIMEOUT = 6;
// Our own extensions.
// The buffer holds a wide path (length in characters) of a PEM file whose certificates the
// session trusts instead of the system's store. An empty path restores the system's store.
constexpr DWORD INTERNET_OPTION_TRUSTED_CA_FILE = 0x10001;
// Longest time for a whole request, from HttpSendRequest to the end of the body (ms).
constexpr DWORD INTERNET_OPTION_REQUEST_TIMEOUT = 0x10002;
// The low-speed limit: fewer than LIMIT bytes per second on average over a period of TIME
// milliseconds (once connected) is a time-out. LIMIT is in bytes per second.
constexpr DWORD INTERNET_OPTION_LOW_SPEED_LIMIT = 0x10003;
constexpr DWORD INTERNET_OPTION_LOW_SPEED_TIME = 0x10004;
// The buffer holds a `const std::atomic<bool>*` (length sizeof the pointer), or null to remove
// it. While the flag is true, a call on this session that waits on the network gives up within
// about 100 ms with ERROR_INTERNET_OPERATION_CANCELLED. The flag may be set from any thread
// and must outlive the session or be removed first.
constexpr DWORD INTERNET_OPTION_CANCEL_FLAG = 0x10005;

// Makes the internet API ready on the calling thread, so that the first request later does not
// wait for it: on POSIX it loads libcurl, which no program loads at its start. A worker that will
// make requests calls it before it waits for work. Optional: the first InternetOpen does the same.
void PrepareInternet();

// The error number of the last failed call on this thread.
DWORD InternetGetLastError();

// Opens a session. Only INTERNET_OPEN_TYPE_PRECONFIG and synchronous use (flags 0) exist here.
HINTERNET InternetOpen(const std::wstring& agent, DWORD accessType, const std::wstring& proxy,
                       const std::wstring& proxyBypass, DWORD flags);

// Sets a session option (see INTERNET_OPTION_*).
BOOL InternetSetOption(HINTERNET session, DWORD option, const void* buffer, DWORD length);

// A connection to `server` (a host name or an IP address, IPv6 without brackets) and `port`.
// Nothing goes on the network yet. Only INTERNET_SERVICE_HTTP is served.
HINTERNET InternetConnect(HINTERNET session, const std::wstring& server, INTERNET_PORT port,
                          const std::wstring& user, const std::wstring& password, DWORD service,
                          DWORD flags, DWORD_PTR context);

// A request for `object` (the path with its query, already in its final escaped form: printable
// ASCII beginning with "/", no fragment). Only the verb "GET" and the default version exist.
HINTERNET HttpOpenRequest(HINTERNET connection, const std::wstring& verb,
                          const std::wstring& object, const std::wstring& version,
                          const std::wstring& referrer, const wchar_t* const* acceptTypes,
                          DWORD flags, DWORD_PTR context);

// Adds one or more "Name: value" lines (separated by CR LF) to the request. With
// HTTP_ADDREQ_FLAG_ADD_IF_NEW a header whose name is already present is not added again.
// Headers go on the wire in the order they were added, after the host and the user agent.
BOOL HttpAddRequestHeaders(HINTERNET request, const std::wstring& headers, DWORD modifiers);

// Sends the request and waits for the start of the answer. Extra headers and a body are not
// supported here (pass empty / null / 0).
BOOL HttpSendRequest(HINTERNET request, const std::wstring& headers, const void* optional,
                     DWORD optionalLength);

// Reads `toRead` bytes of the answer body, fewer only when the body ends first: the call waits
// until the buffer is full or the body has ended. `*read` is 0 at the end of the body.
BOOL InternetReadFile(HINTERNET request, void* buffer, DWORD toRead, DWORD* read);

// Closes a request, connection or session handle. Close requests before their connection and
// connections before their session.
BOOL InternetCloseHandle(HINTERNET handle);

}  // namespace platform
