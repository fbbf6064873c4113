#pragma once
// HTTP requests in the shape of the platform's internet API: a session handle opened once and
// reused, a connection handle per server, a request handle per GET, headers added one by one,
// the body pulled in pieces. Every call is synchronous and blocks its thread.
//
// Failures return FALSE (or a null handle); InternetGetLastError() then gives the platform's
// error number (ERROR_INTERNET_TIMEOUT for a time-out, and so on).
//
// Defaults follow the platform's own: connection attempts give up after 60 s, a request that
// waits longer than 30 s for the next piece of the answer (or to send) times out. Certificates
// are checked against the system's trust store; INTERNET_FLAG_IGNORE_CERT_CN_INVALID waives only
// the host name check. Redirects are followed (http and https only, at most 10). The proxy comes
// from the usual environment variables (http_proxy, https_proxy, no_proxy).
#include <string>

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
constexpr DWORD INTERNET_OPTION_RECEIVE_TIMEOUT = 6;
// Our own extension: the buffer holds a wide path (length in characters) of a PEM file whose
// certificates the session trusts instead of the system's store. An empty path restores the
// system's store.
constexpr DWORD INTERNET_OPTION_TRUSTED_CA_FILE = 0x10001;

// Error numbers.
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INTERNET_TIMEOUT = 12002;
constexpr DWORD ERROR_INTERNET_INTERNAL_ERROR = 12004;
constexpr DWORD ERROR_INTERNET_INVALID_URL = 12005;
constexpr DWORD ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
constexpr DWORD ERROR_INTERNET_INVALID_OPTION = 12009;
constexpr DWORD ERROR_INTERNET_INCORRECT_HANDLE_TYPE = 12018;
constexpr DWORD ERROR_INTERNET_CANNOT_CONNECT = 12029;
constexpr DWORD ERROR_INTERNET_CONNECTION_ABORTED = 12030;
constexpr DWORD ERROR_INTERNET_CONNECTION_RESET = 12031;
constexpr DWORD ERROR_INTERNET_SEC_CERT_DATE_INVALID = 12037;
constexpr DWORD ERROR_INTERNET_SEC_CERT_CN_INVALID = 12038;
constexpr DWORD ERROR_INTERNET_INVALID_CA = 12045;
constexpr DWORD ERROR_HTTP_INVALID_SERVER_RESPONSE = 12152;
constexpr DWORD ERROR_HTTP_REDIRECT_FAILED = 12156;
constexpr DWORD ERROR_INTERNET_SECURITY_CHANNEL_ERROR = 12157;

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

// Reads up to `toRead` bytes of the answer body. `*read` is 0 at the end of the body.
BOOL InternetReadFile(HINTERNET request, void* buffer, DWORD toRead, DWORD* read);

// Closes a request, connection or session handle. Close requests before their connection and
// connections before their session.
BOOL InternetCloseHandle(HINTERNET handle);

}  // namespace platform
