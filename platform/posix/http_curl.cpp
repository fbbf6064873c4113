// The internet API (platform/http.h) over libcurl.
//
// A session is a curl multi handle: its connection cache, DNS cache and TLS session cache serve
// every request opened under it, so keep-alive connections are reused from one request to the
// next. A request is one easy handle driven through the multi handle by the calling thread: the
// answer body is pulled in pieces by InternetReadFile, and the transfer pauses while more than
// kHighWater bytes wait to be read, so memory stays bounded whatever the server sends.
//
// Bounded waits: the calling thread drives the transfer in steps of at most kStepMs and checks
// the request's limits between steps (overall deadline, idle time, low speed, the cancel flag).
// Bytes are counted where they arrive, on the socket (the kernel's count of bytes received),
// so a header line that trickles in byte by byte is activity, and a line that completes every
// few seconds is not a fresh start. The head of the answer is checked by HttpAnswerHead.
#include <linux/tcp.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "../core/http_answer_head.h"
#include "../core/internet_handles.h"
#include "curl_library.h"
#include "platform/http.h"
#include "platform/text.h"

namespace platform {

namespace {

using internet::As;
using internet::Fail;
using internet::FailNull;

using Clock = std::chrono::steady_clock;

constexpr std::size_t kHighWater = 64 * 1024;
constexpr long kMaxRedirects = 10;
constexpr long long kStepMs = 100;  // longest wait between two checks of a request's limits

// The library, loaded by the first InternetOpen: every other call here needs a session first.
const CurlLibrary& Curl() { return *LoadCurl(); }

struct Session final : InternetHandle {
  Session() : InternetHandle(Kind::Session) {}
  ~Session() override {
    if (multi) Curl().multi_cleanup(multi);
  }
  CURLM* multi = nullptr;
  std::string agent;
  internet::SessionLimits limits;
  std::string caFile;
  // Sockets of the session's connections (opened and closed through our callbacks), so that a
  // request finds the socket of the connection it runs on.
  std::vector<curl_socket_t> sockets;
};

struct Connection final : InternetHandle {
  Connection() : InternetHandle(Kind::Connection) {}
  Session* session = nullptr;
  std::string host;
  INTERNET_PORT port = 0;
  DWORD flags = 0;
};

struct Request final : InternetHandle {
  Request() : InternetHandle(Kind::Request) {}
  ~Request() override {
    if (easy) {
      if (added) Curl().multi_remove_handle(connection->session->multi, easy);
      Curl().easy_cleanup(easy);
    }
    if (headerList) Curl().slist_free_all(headerList);
  }

  std::size_t Pending() const { return body.size() - readPos; }

  Connection* connection = nullptr;
  std::string object;
  DWORD flags = 0;
  std::vector<std::string> headers;  // "Name: value", in the order added
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  bool added = false;      // handed to the multi handle
  bool sent = false;       // connection up, request handed to the socket
  bool paused = false;
  bool done = false;
  CURLcode result = CURLE_OK;
  HttpAnswerHead head;
  std::string body;
  std::size_t readPos = 0;

  // Limits of this request.
  Clock::time_point deadline;
  Clock::time_point lastByte;     // when the last byte arrived (or the wait began)
  Clock::time_point periodStart;  // start of the current low-speed period
  std::uint64_t periodBytes = 0;  // bytes that arrived in it
  // Bytes received: what the callbacks saw, and what the socket saw (the larger one counts).
  std::uint64_t callbackBytes = 0;
  std::uint64_t socketBytes = 0;
  std::uint64_t countedBytes = 0;
  curl_socket_t socket = CURL_SOCKET_BAD;
  std::uint64_t socketBase = 0;
};

std::string Narrow(const std::wstring& w) { return WideToUtf8(w); }

DWORD ErrorFromCurl(CURLcode code, CURL* easy) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return ERROR_INTERNET_TIMEOUT;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
      return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_PEER_FAILED_VERIFICATION: {
      long verify = 0;
      Curl().easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verify);
      // OpenSSL's "not yet valid" (9) and "has expired" (10).
      return (verify == 9 || verify == 10) ? ERROR_INTERNET_SEC_CERT_DATE_INVALID
                                           : ERROR_INTERNET_INVALID_CA;
    }
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
      return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
      return ERROR_INTERNET_CONNECTION_ABORTED;
    case CURLE_RECV_ERROR:
      return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
      return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return ERROR_HTTP_REDIRECT_FAILED;
    case CURLE_URL_MALFORMAT:
      return ERROR_INTERNET_INVALID_URL;
    case CURLE_OUT_OF_MEMORY:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_INTERNET_INTERNAL_ERROR;
  }
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* r = static_cast<Request*>(user);
  const std::size_t n = size * count;
  if (r->Pending() >= kHighWater) {
    r->paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  if (r->readPos > 0 && r->readPos == r->body.size()) {
    r->body.clear();
    r->readPos = 0;
  }
  r->body.append(data, n);
  r->callbackBytes += n;
  return n;
}

// curl hands over the head line by line: the status line and header lines of every answer in
// the chain (interim answers, followed redirects, the final one), then any trailer lines.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* r = static_cast<Request*>(user);
  const std::size_t n = size * count;
  r->callbackBytes += n;
  std::string_view line(data, n);
  if (r->head.complete()) {
    // After a final head only the head of a followed redirect or trailer lines can come.
    if (line.substr(0, 5) != "HTTP/") return n;
    r->head.ExpectAnotherHead();
  }
  r->head.Feed(line);
  return n;
}

void StartPeriod(Request& r, Clock::time_point now) {
  r.lastByte = now;
  r.periodStart = now;
  r.periodBytes = 0;
}

std::uint64_t SocketBytesReceived(curl_socket_t fd) {
  tcp_info info{};
  socklen_t len = sizeof info;
  if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &len) != 0 ||
      len < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received)
    return 0;
  return info.tcpi_bytes_received;
}

int LocalPort(curl_socket_t fd) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return -1;
  if (addr.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
  if (addr.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
  return -1;
}

int OnSocketOpened(void* user, curl_socket_t fd, curlsocktype) {
  static_cast<Session*>(user)->sockets.push_back(fd);
  return CURL_SOCKOPT_OK;
}

int OnSocketClose(void* user, curl_socket_t fd) {
  auto& sockets = static_cast<Session*>(user)->sockets;
  sockets.erase(std::remove(sockets.begin(), sockets.end(), fd), sockets.end());
  return ::close(fd);
}

// The connection is up (new or reused) and the request is about to go: from here on the idle
// and low-speed limits apply, counted on this connection's socket.
int OnConnected(void* user, char*, char*, int, int localPort) {
  auto* r = static_cast<Request*>(user);
  r->sent = true;
  r->socket = CURL_SOCKET_BAD;
  for (curl_socket_t fd : r->connection->session->sockets) {
    if (LocalPort(fd) == localPort) {
      r->socket = fd;
      r->socketBase = SocketBytesReceived(fd);
      break;
    }
  }
  StartPeriod(*r, Clock::now());
  return CURL_PREREQFUNC_OK;
}

// Takes in what arrived since the last look: the kernel's byte count on the transfer's socket
// where there is one, and what the callbacks saw.
void CountArrivals(Request& r, Clock::time_point now) {
  if (r.socket != CURL_SOCKET_BAD) {
    const std::uint64_t total = SocketBytesReceived(r.socket);
    if (total > r.socketBase) {
      r.socketBytes += total - r.socketBase;
      r.socketBase = total;
    }
  }
  const std::uint64_t seen = std::max(r.socketBytes, r.callbackBytes);
  if (seen > r.countedBytes) {
    r.periodBytes += seen - r.countedBytes;
    r.countedBytes = seen;
    r.lastByte = now;
  }
}

// Checks the request's limits before a wait. Returns the error that ends it, or 0 and in
// `waitMs` how long the next wait may last.
DWORD CheckLimits(Request& r, int* waitMs) {
  const Session& s = *r.connection->session;
  const std::atomic<bool>* cancel = s.limits.cancel.load();
  if (cancel && cancel->load()) return ERROR_INTERNET_OPERATION_CANCELLED;
  const auto now = Clock::now();
  CountArrivals(r, now);
  if (now >= r.deadline) return ERROR_INTERNET_TIMEOUT;
  using std::chrono::milliseconds;
  long long wait = std::min<long long>(
      kStepMs, std::chrono::duration_cast<milliseconds>(r.deadline - now).count() + 1);
  if (r.sent && !r.paused) {
    const auto idle = now - r.lastByte;
    const auto idleLimit = milliseconds(s.limits.receiveTimeoutMs.load());
    if (idle >= idleLimit) return ERROR_INTERNET_TIMEOUT;
    wait = std::min<long long>(wait,
                               std::chrono::duration_cast<milliseconds>(idleLimit - idle).count() + 1);
    if (s.limits.lowSpeedLimit > 0) {
      const auto period = milliseconds(s.limits.lowSpeedTimeMs.load());
      const auto elapsed = now - r.periodStart;
      if (elapsed >= period) {
        const std::uint64_t needed =
            static_cast<std::uint64_t>(s.limits.lowSpeedLimit.load()) * s.limits.lowSpeedTimeMs.load() / 1000;
        if (r.periodBytes < needed) return ERROR_INTERNET_TIMEOUT;
        r.periodStart = now;
        r.periodBytes = 0;
      } else {
        wait = std::min<long long>(
            wait, std::chrono::duration_cast<milliseconds>(period - elapsed).count() + 1);
      }
    }
  }
  *waitMs = static_cast<int>(std::max<long long>(wait, 1));
  return 0;
}

// Drives the transfer until `ready` holds or the transfer has ended. Returns FALSE with the
// error set when the transfer failed, broke off inside the answer's head, or ran into one of
// the request's limits.
template <typename Ready>
BOOL Drive(Request& r, Ready ready) {
  CURLM* multi = r.connection->session->multi;
  for (;;) {
    if (ready()) return TRUE;
    if (r.done) {
      if (r.result != CURLE_OK) return Fail(ErrorFromCurl(r.result, r.easy));
      if (!r.head.complete()) return Fail(ERROR_HTTP_INVALID_SERVER_RESPONSE);
      return TRUE;
    }
    int running = 0;
    CURLMcode mc = Curl().multi_perform(multi, &running);
    if (mc != CURLM_OK) return Fail(ERROR_INTERNET_INTERNAL_ERROR);
    int left = 0;
    while (CURLMsg* msg = Curl().multi_info_read(multi, &left)) {
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == r.easy) {
        r.done = true;
        r.result = msg->data.result;
      }
    }
    if (r.head.state() == HttpAnswerHead::State::kMalformed)
      return Fail(ERROR_HTTP_INVALID_SERVER_RESPONSE);
    if (ready() || r.done) continue;
    int waitMs = 0;
    if (DWORD error = CheckLimits(r, &waitMs)) return Fail(error);
    Curl().multi_poll(multi, nullptr, 0, waitMs, nullptr);
  }
}

bool HasHeader(const std::vector<std::string>& headers, const std::string& name) {
  return std::any_of(headers.begin(), headers.end(), [&](const std::string& h) {
    return h.size() > name.size() && h[name.size()] == ':' &&
           strncasecmp(h.c_str(), name.c_str(), name.size()) == 0;
  });
}

bool SetUp(Request& r) {
  Connection& c = *r.connection;
  Session& s = *c.session;
  CURL* e = Curl().easy_init();
  if (!e) return false;
  r.easy = e;
  const bool secure = ((c.flags | r.flags) & INTERNET_FLAG_SECURE) != 0;
  std::string host = c.host.find(':') != std::string::npos ? "[" + c.host + "]" : c.host;
  std::string url = std::string(secure ? "https://" : "http://") + host + ":" +
                    std::to_string(c.port) + r.object;

  // Our headers replace curl's own "Accept"; without one, no Accept header goes out at all.
  for (const std::string& h : r.headers) {
    std::string line = h;
    // curl drops a header given as "Name:" with nothing after it; "Name;" sends it empty.
    auto colon = line.find(':');
    if (line.find_first_not_of(' ', colon + 1) == std::string::npos) line = line.substr(0, colon) + ";";
    r.headerList = Curl().slist_append(r.headerList, line.c_str());
  }
  if (!HasHeader(r.headers, "Accept")) r.headerList = Curl().slist_append(r.headerList, "Accept:");

  bool ok = Curl().easy_setopt(e, CURLOPT_URL, url.c_str()) == CURLE_OK;
  Curl().easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);
  Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  Curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  Curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  Curl().easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
  Curl().easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  Curl().easy_setopt(e, CURLOPT_HTTPGET, 1L);
  Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  Curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.limits.connectTimeoutMs.load()));
  // curl's own overall limit backs ours up (ours is checked between steps of the transfer).
  Curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(s.limits.requestTimeoutMs.load()));
  if (!s.agent.empty()) Curl().easy_setopt(e, CURLOPT_USERAGENT, s.agent.c_str());
  Curl().easy_setopt(e, CURLOPT_HTTPHEADER, r.headerList);
  Curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
  Curl().easy_setopt(e, CURLOPT_WRITEDATA, &r);
  Curl().easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
  Curl().easy_setopt(e, CURLOPT_HEADERDATA, &r);
  Curl().easy_setopt(e, CURLOPT_PREREQFUNCTION, &OnConnected);
  Curl().easy_setopt(e, CURLOPT_PREREQDATA, &r);
  Curl().easy_setopt(e, CURLOPT_SOCKOPTFUNCTION, &OnSocketOpened);
  Curl().easy_setopt(e, CURLOPT_SOCKOPTDATA, &s);
  Curl().easy_setopt(e, CURLOPT_CLOSESOCKETFUNCTION, &OnSocketClose);
  Curl().easy_setopt(e, CURLOPT_CLOSESOCKETDATA, &s);
  Curl().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  Curl().easy_setopt(e, CURLOPT_SSL_VERIFYHOST,
                   (r.flags & INTERNET_FLAG_IGNORE_CERT_CN_INVALID) ? 0L : 2L);
  if (!s.caFile.empty()) Curl().easy_setopt(e, CURLOPT_CAINFO, s.caFile.c_str());
  return ok;
}

}  // namespace

void PrepareInternet() { LoadCurl(); }

HINTERNET InternetOpen(const std::wstring& agent, DWORD accessType, const std::wstring&,
                       const std::wstring&, DWORD flags) {
  if (accessType != INTERNET_OPEN_TYPE_PRECONFIG || flags != 0)
    return FailNull(ERROR_INVALID_PARAMETER);
  if (!LoadCurl()) return FailNull(ERROR_INTERNET_INTERNAL_ERROR);
  auto* s = new Session;
  s->agent = Narrow(agent);
  s->multi = Curl().multi_init();
  if (!s->multi) {
    delete s;
    return FailNull(ERROR_INTERNET_INTERNAL_ERROR);
  }
  return s;
}

BOOL InternetSetOption(HINTERNET handle, DWORD option, const void* buffer, DWORD length) {
  auto* s = As<Session>(handle, InternetHandle::Kind::Session);
  if (!s) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  if (std::optional<BOOL> set = internet::SetLimitOption(s->limits, option, buffer, length)) return *set;
  if (option == INTERNET_OPTION_TRUSTED_CA_FILE) {
    if (!buffer && length != 0) return Fail(ERROR_INVALID_PARAMETER);
    std::wstring path(static_cast<const wchar_t*>(buffer), buffer ? length : 0);
    s->caFile = Narrow(path);
    return TRUE;
  }
  return Fail(ERROR_INTERNET_INVALID_OPTION);
}

HINTERNET InternetConnect(HINTERNET session, const std::wstring& server, INTERNET_PORT port,
                          const std::wstring&, const std::wstring&, DWORD service, DWORD flags,
                          DWORD_PTR) {
  auto* s = As<Session>(session, InternetHandle::Kind::Session);
  if (!s) return FailNull(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  if (service != INTERNET_SERVICE_HTTP) return FailNull(ERROR_INVALID_PARAMETER);
  if (!internet::IsValidHost(server)) return FailNull(ERROR_INTERNET_INVALID_URL);
  std::string host = Narrow(server);
  auto* c = new Connection;
  c->session = s;
  c->host = host;
  c->port = port != 0 ? port
                      : ((flags & INTERNET_FLAG_SECURE) ? INTERNET_DEFAULT_HTTPS_PORT
                                                        : INTERNET_DEFAULT_HTTP_PORT);
  c->flags = flags;
  return c;
}

HINTERNET HttpOpenRequest(HINTERNET connection, const std::wstring& verb,
                          const std::wstring& object, const std::wstring& version,
                          const std::wstring&, const wchar_t* const*, DWORD flags, DWORD_PTR) {
  auto* c = As<Connection>(connection, InternetHandle::Kind::Connection);
  if (!c) return FailNull(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  if (!(verb.empty() || verb == L"GET") || !(version.empty() || version == L"HTTP/1.1"))
    return FailNull(ERROR_INVALID_PARAMETER);
  const std::wstring path = object.empty() ? std::wstring(L"/") : object;
  if (!internet::IsValidObject(path)) return FailNull(ERROR_INTERNET_INVALID_URL);
  auto* r = new Request;
  r->connection = c;
  r->object = Narrow(path);
  r->flags = flags;
  return r;
}

BOOL HttpAddRequestHeaders(HINTERNET request, const std::wstring& headers, DWORD modifiers) {
  auto* r = As<Request>(request, InternetHandle::Kind::Request);
  if (!r) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  if (r->added) return Fail(ERROR_INVALID_PARAMETER);
  std::string all = Narrow(headers);
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos <= all.size()) {
    std::size_t end = all.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty()) continue;
    auto colon = line.find(':');
    if (colon == 0 || colon == std::string::npos) return Fail(ERROR_INVALID_PARAMETER);
    if (std::any_of(line.begin(), line.end(), [](char ch) {
          return static_cast<unsigned char>(ch) < 0x20 && ch != '\t';
        }))
      return Fail(ERROR_INVALID_PARAMETER);
    lines.push_back(line);
  }
  for (const std::string& line : lines) {
    std::string name = line.substr(0, line.find(':'));
    if ((modifiers & HTTP_ADDREQ_FLAG_ADD_IF_NEW) && HasHeader(r->headers, name)) continue;
    r->headers.push_back(line);
  }
  return TRUE;
}

BOOL HttpSendRequest(HINTERNET request, const std::wstring& headers, const void* optional,
                     DWORD optionalLength) {
  auto* r = As<Request>(request, InternetHandle::Kind::Request);
  if (!r) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  if (r->added || !headers.empty() || optional || optionalLength)
    return Fail(ERROR_INVALID_PARAMETER);
  if (!SetUp(*r)) return Fail(ERROR_INTERNET_INTERNAL_ERROR);
  if (Curl().multi_add_handle(r->connection->session->multi, r->easy) != CURLM_OK)
    return Fail(ERROR_INTERNET_INTERNAL_ERROR);
  r->added = true;
  const auto now = Clock::now();
  r->deadline = now + std::chrono::milliseconds(r->connection->session->limits.requestTimeoutMs.load());
  StartPeriod(*r, now);
  return Drive(*r, [r] { return r->head.complete() || r->Pending() > 0; });
}

BOOL InternetReadFile(HINTERNET request, void* buffer, DWORD toRead, DWORD* read) {
  auto* r = As<Request>(request, InternetHandle::Kind::Request);
  if (!r) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  if (!read || (!buffer && toRead)) return Fail(ERROR_INVALID_PARAMETER);
  *read = 0;
  if (!r->added) return Fail(ERROR_INVALID_PARAMETER);
  if (toRead == 0) return TRUE;
  // Fill the caller's buffer unless the body ends first, so what a read returns does not depend
  // on how the answer was cut into packets. (The transfer pauses at kHighWater bytes waiting,
  // so a larger buffer is filled up to that much per call.)
  const std::size_t want = std::min<std::size_t>(toRead, kHighWater);
  if (r->paused && r->Pending() < want) {
    r->paused = false;
    StartPeriod(*r, Clock::now());
    Curl().easy_pause(r->easy, CURLPAUSE_CONT);
  }
  if (!Drive(*r, [r, want] { return r->Pending() >= want; })) return FALSE;
  std::size_t n = std::min<std::size_t>(toRead, r->Pending());
  std::memcpy(buffer, r->body.data() + r->readPos, n);
  r->readPos += n;
  if (r->readPos == r->body.size()) {
    r->body.clear();
    r->readPos = 0;
  } else if (r->readPos >= kHighWater) {
    r->body.erase(0, r->readPos);
    r->readPos = 0;
  }
  *read = static_cast<DWORD>(n);
  return TRUE;
}

}  // namespace platform
