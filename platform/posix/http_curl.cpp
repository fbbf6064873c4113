// The internet API (platform/http.h) over libcurl.
//
// A session is a curl multi handle: its connection cache, DNS cache and TLS session cache serve
// every request opened under it, so keep-alive connections are reused from one request to the
// next. A request is one easy handle driven through the multi handle by the calling thread: the
// answer body is pulled in pieces by InternetReadFile, and the transfer pauses while more than
// kHighWater bytes wait to be read, so memory stays bounded whatever the server sends.
#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/http.h"
#include "platform/text.h"

namespace platform {

struct InternetHandle {
  enum class Kind { Session, Connection, Request };
  explicit InternetHandle(Kind k) : kind(k) {}
  virtual ~InternetHandle() = default;
  const Kind kind;
};

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kHighWater = 64 * 1024;
constexpr long kMaxRedirects = 10;

thread_local DWORD t_lastError = 0;

BOOL Fail(DWORD error) {
  t_lastError = error;
  return FALSE;
}

template <typename T>
T* FailNull(DWORD error) {
  t_lastError = error;
  return nullptr;
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Session final : InternetHandle {
  Session() : InternetHandle(Kind::Session) {}
  ~Session() override {
    if (multi) curl_multi_cleanup(multi);
  }
  CURLM* multi = nullptr;
  std::string agent;
  DWORD connectTimeoutMs = 60000;
  DWORD sendTimeoutMs = 30000;
  DWORD receiveTimeoutMs = 30000;
  std::string caFile;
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
      if (added) curl_multi_remove_handle(connection->session->multi, easy);
      curl_easy_cleanup(easy);
    }
    if (headerList) curl_slist_free_all(headerList);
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
  bool answered = false;   // the head of an answer has arrived
  bool paused = false;
  bool done = false;
  CURLcode result = CURLE_OK;
  Clock::time_point lastActivity;
  std::string body;
  std::size_t readPos = 0;
};

template <typename T>
T* As(HINTERNET h, InternetHandle::Kind kind) {
  if (!h || h->kind != kind) return nullptr;
  return static_cast<T*>(h);
}

std::string Narrow(const std::wstring& w) { return WideToUtf8(w); }

bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == ':';
}

bool IsValidObject(const std::string& object) {
  if (object.empty() || object[0] != '/') return false;
  return std::all_of(object.begin(), object.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7F && c != '#';
  });
}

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
      curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verify);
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
  r->lastActivity = Clock::now();
  return n;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* r = static_cast<Request*>(user);
  const std::size_t n = size * count;
  r->lastActivity = Clock::now();
  const bool blank = (n == 2 && data[0] == '\r' && data[1] == '\n') || (n == 1 && data[0] == '\n');
  if (blank) {
    long status = 0;
    curl_easy_getinfo(r->easy, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 200) r->answered = true;
  }
  return n;
}

int OnConnected(void* user, char*, char*, int, int) {
  auto* r = static_cast<Request*>(user);
  r->sent = true;
  r->lastActivity = Clock::now();
  return CURL_PREREQFUNC_OK;
}

// Drives the transfer until `ready` holds or the transfer has ended. Returns FALSE with the
// error set when the transfer failed or stalled past the receive time-out.
template <typename Ready>
BOOL Drive(Request& r, Ready ready) {
  CURLM* multi = r.connection->session->multi;
  const auto idleLimit = std::chrono::milliseconds(r.connection->session->receiveTimeoutMs);
  for (;;) {
    if (ready()) return TRUE;
    if (r.done) {
      if (r.result != CURLE_OK) return Fail(ErrorFromCurl(r.result, r.easy));
      return TRUE;
    }
    int running = 0;
    CURLMcode mc = curl_multi_perform(multi, &running);
    if (mc != CURLM_OK) return Fail(ERROR_INTERNET_INTERNAL_ERROR);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == r.easy) {
        r.done = true;
        r.result = msg->data.result;
      }
    }
    if (ready() || r.done) continue;
    int waitMs = 1000;
    if (r.sent && !r.paused) {
      auto idle = Clock::now() - r.lastActivity;
      if (idle >= idleLimit) return Fail(ERROR_INTERNET_TIMEOUT);
      auto remain = std::chrono::duration_cast<std::chrono::milliseconds>(idleLimit - idle);
      waitMs = static_cast<int>(std::clamp<long long>(remain.count() + 1, 1, 1000));
    }
    curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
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
  CURL* e = curl_easy_init();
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
    r.headerList = curl_slist_append(r.headerList, line.c_str());
  }
  if (!HasHeader(r.headers, "Accept")) r.headerList = curl_slist_append(r.headerList, "Accept:");

  bool ok = curl_easy_setopt(e, CURLOPT_URL, url.c_str()) == CURLE_OK;
  curl_easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.connectTimeoutMs));
  if (!s.agent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, s.agent.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, r.headerList);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &r);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &r);
  curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &OnConnected);
  curl_easy_setopt(e, CURLOPT_PREREQDATA, &r);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST,
                   (r.flags & INTERNET_FLAG_IGNORE_CERT_CN_INVALID) ? 0L : 2L);
  if (!s.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, s.caFile.c_str());
  return ok;
}

}  // namespace

DWORD InternetGetLastError() { return t_lastError; }

HINTERNET InternetOpen(const std::wstring& agent, DWORD accessType, const std::wstring&,
                       const std::wstring&, DWORD flags) {
  if (accessType != INTERNET_OPEN_TYPE_PRECONFIG || flags != 0)
    return FailNull<InternetHandle>(ERROR_INVALID_PARAMETER);
  GlobalInit();
  auto* s = new Session;
  s->agent = Narrow(agent);
  s->multi = curl_multi_init();
  if (!s->multi) {
    delete s;
    return FailNull<InternetHandle>(ERROR_INTERNET_INTERNAL_ERROR);
  }
  return s;
}

BOOL InternetSetOption(HINTERNET handle, DWORD option, const void* buffer, DWORD length) {
  auto* s = As<Session>(handle, InternetHandle::Kind::Session);
  if (!s) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  switch (option) {
    case INTERNET_OPTION_CONNECT_TIMEOUT:
    case INTERNET_OPTION_SEND_TIMEOUT:
    case INTERNET_OPTION_RECEIVE_TIMEOUT: {
      if (!buffer || length != sizeof(DWORD)) return Fail(ERROR_INVALID_PARAMETER);
      DWORD ms;
      std::memcpy(&ms, buffer, sizeof ms);
      if (ms == 0) return Fail(ERROR_INVALID_PARAMETER);
      if (option == INTERNET_OPTION_CONNECT_TIMEOUT) s->connectTimeoutMs = ms;
      if (option == INTERNET_OPTION_SEND_TIMEOUT) s->sendTimeoutMs = ms;
      if (option == INTERNET_OPTION_RECEIVE_TIMEOUT) s->receiveTimeoutMs = ms;
      return TRUE;
    }
    case INTERNET_OPTION_TRUSTED_CA_FILE: {
      if (!buffer && length != 0) return Fail(ERROR_INVALID_PARAMETER);
      std::wstring path(static_cast<const wchar_t*>(buffer), buffer ? length : 0);
      s->caFile = Narrow(path);
      return TRUE;
    }
    default:
      return Fail(ERROR_INTERNET_INVALID_OPTION);
  }
}

HINTERNET InternetConnect(HINTERNET session, const std::wstring& server, INTERNET_PORT port,
                          const std::wstring&, const std::wstring&, DWORD service, DWORD flags,
                          DWORD_PTR) {
  auto* s = As<Session>(session, InternetHandle::Kind::Session);
  if (!s) return FailNull<InternetHandle>(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  if (service != INTERNET_SERVICE_HTTP) return FailNull<InternetHandle>(ERROR_INVALID_PARAMETER);
  std::string host = Narrow(server);
  if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostChar))
    return FailNull<InternetHandle>(ERROR_INTERNET_INVALID_URL);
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
  if (!c) return FailNull<InternetHandle>(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  if (!(verb.empty() || verb == L"GET") || !(version.empty() || version == L"HTTP/1.1"))
    return FailNull<InternetHandle>(ERROR_INVALID_PARAMETER);
  std::string path = Narrow(object.empty() ? std::wstring(L"/") : object);
  if (!IsValidObject(path)) return FailNull<InternetHandle>(ERROR_INTERNET_INVALID_URL);
  auto* r = new Request;
  r->connection = c;
  r->object = path;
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
  if (curl_multi_add_handle(r->connection->session->multi, r->easy) != CURLM_OK)
    return Fail(ERROR_INTERNET_INTERNAL_ERROR);
  r->added = true;
  r->lastActivity = Clock::now();
  return Drive(*r, [r] { return r->answered || r->Pending() > 0; });
}

BOOL InternetReadFile(HINTERNET request, void* buffer, DWORD toRead, DWORD* read) {
  auto* r = As<Request>(request, InternetHandle::Kind::Request);
  if (!r) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  if (!read || (!buffer && toRead)) return Fail(ERROR_INVALID_PARAMETER);
  *read = 0;
  if (!r->added) return Fail(ERROR_INVALID_PARAMETER);
  if (toRead == 0) return TRUE;
  if (r->Pending() == 0 && r->paused) {
    r->paused = false;
    r->lastActivity = Clock::now();
    curl_easy_pause(r->easy, CURLPAUSE_CONT);
  }
  if (!Drive(*r, [r] { return r->Pending() > 0; })) return FALSE;
  std::size_t n = std::min<std::size_t>(toRead, r->Pending());
  std::memcpy(buffer, r->body.data() + r->readPos, n);
  r->readPos += n;
  if (r->readPos == r->body.size()) {
    r->body.clear();
    r->readPos = 0;
  }
  *read = static_cast<DWORD>(n);
  return TRUE;
}

BOOL InternetCloseHandle(HINTERNET handle) {
  if (!handle) return Fail(ERROR_INVALID_HANDLE);
  delete handle;
  return TRUE;
}

}  // namespace platform
