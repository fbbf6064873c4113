// The internet API (platform/http.h) over WinInet.
//
// Each of our handles wraps one WinInet handle. WinInet keeps the connection, request and idle
// (receive) time-outs itself; the limits WinInet does not have (the whole request's deadline, the
// low-speed limit and the cancel flag) are watched by one small thread per sent request, which
// cancels a blocking call the WinInet way: by closing the request's WinInet handle while the call
// waits on it. The call then fails with the reason the watcher recorded.
//
// Differences from the other platforms, by the nature of WinInet: the proxy comes from the
// system's internet settings, and bytes are seen as WinInet hands them over (after a header line
// or body piece is complete), so the low-speed limit applies to the body only.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/http.h"
#include "platform/text_case.h"
#include "win32/win32_sdk.h"
#include <wininet.h>
// WinInet's "A/W" names that are ours too.
#undef InternetOpen
#undef InternetConnect
#undef InternetSetOption
#undef HttpOpenRequest
#undef HttpAddRequestHeaders
#undef HttpSendRequest

namespace platform {

struct InternetHandle {
  enum class Kind { Session, Connection, Request };
  InternetHandle(Kind k, ::HINTERNET h) : kind(k), native(h) {}
  virtual ~InternetHandle() = default;
  const Kind kind;
  ::HINTERNET native;
};

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTick = std::chrono::milliseconds(50);

thread_local DWORD t_lastError = 0;

BOOL Fail(DWORD error) {
  t_lastError = error;
  return FALSE;
}

HINTERNET FailNull(DWORD error) {
  t_lastError = error;
  return nullptr;
}

DWORD LastNativeError() {
  const ::DWORD e = ::GetLastError();
  return e ? static_cast<DWORD>(e) : static_cast<DWORD>(ERROR_INTERNET_INTERNAL_ERROR);
}

struct Session : InternetHandle {
  explicit Session(::HINTERNET h) : InternetHandle(Kind::Session, h) {}
  ~Session() override { ::InternetCloseHandle(native); }
  std::atomic<DWORD> requestTimeoutMs{30000};
  std::atomic<DWORD> lowSpeedLimit{1};
  std::atomic<DWORD> lowSpeedTimeMs{10000};
  std::atomic<const std::atomic<bool>*> cancel{nullptr};
};

struct Connection : InternetHandle {
  Connection(::HINTERNET h, Session* s) : InternetHandle(Kind::Connection, h), session(s) {}
  ~Connection() override { ::InternetCloseHandle(native); }
  Session* session;
};

// A request and the watcher of its limits.
struct Request : InternetHandle {
  Request(::HINTERNET h, Connection* c) : InternetHandle(Kind::Request, h), session(c->session) {}
  ~Request() override {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    if (watcher.joinable()) watcher.join();
    if (!nativeClosed) ::InternetCloseHandle(native);
  }

  // Runs a blocking WinInet call under the watcher; false with the reason when it failed.
  template <class F>
  bool Guarded(F call, DWORD* error) {
    {
      std::lock_guard lock(mutex);
      if (DWORD reason = CheckEntry()) {
        *error = reason;
        return false;
      }
      inCall = true;
    }
    const bool ok = call();
    const DWORD nativeError = ok ? 0 : LastNativeError();
    std::lock_guard lock(mutex);
    inCall = false;
    if (abortReason) {
      *error = abortReason;
      return false;
    }
    *error = nativeError;
    return ok;
  }

  void Arrived(std::size_t bytes) {
    std::lock_guard lock(mutex);
    periodBytes += bytes;
  }

  void Start() {
    deadline = Clock::now() + std::chrono::milliseconds(session->requestTimeoutMs.load());
    watcher = std::thread([this] { Watch(); });
  }

  Session* session;
  bool sent = false;
  std::set<std::wstring> headerNames;  // folded names of the headers added

 private:
  // A limit already passed before a call starts.
  DWORD CheckEntry() {
    if (abortReason) return abortReason;
    const std::atomic<bool>* cancel = session->cancel.load();
    if (cancel && cancel->load()) return ERROR_INTERNET_OPERATION_CANCELLED;
    if (Clock::now() >= deadline) return ERROR_INTERNET_TIMEOUT;
    return 0;
  }

  void Watch() {
    std::unique_lock lock(mutex);
    auto last = Clock::now();
    while (!stopping) {
      wake.wait_for(lock, kTick, [this] { return stopping; });
      if (stopping) break;
      const auto now = Clock::now();
      const auto step = now - last;
      last = now;
      if (!inCall || abortReason) continue;
      DWORD reason = 0;
      const std::atomic<bool>* cancel = session->cancel.load();
      if (cancel && cancel->load()) {
        reason = ERROR_INTERNET_OPERATION_CANCELLED;
      } else if (now >= deadline) {
        reason = ERROR_INTERNET_TIMEOUT;
      } else if (sent) {
        // Only time spent waiting inside a call counts towards the low-speed period.
        periodTime += step;
        const auto period = std::chrono::milliseconds(session->lowSpeedTimeMs.load());
        if (periodTime >= period) {
          const std::uint64_t needed =
              static_cast<std::uint64_t>(session->lowSpeedLimit.load()) * session->lowSpeedTimeMs.load() / 1000;
          if (periodBytes < needed) reason = ERROR_INTERNET_TIMEOUT;
          periodTime = {};
          periodBytes = 0;
        }
      }
      if (reason) {
        abortReason = reason;
        nativeClosed = true;
        ::InternetCloseHandle(native);
      }
    }
  }

  std::mutex mutex;
  std::condition_variable wake;
  std::thread watcher;
  bool stopping = false;
  bool inCall = false;
  bool nativeClosed = false;
  DWORD abortReason = 0;
  Clock::time_point deadline{};
  Clock::duration periodTime{};
  std::uint64_t periodBytes = 0;
};

template <class T>
T* As(HINTERNET h, InternetHandle::Kind kind) {
  return h && h->kind == kind ? static_cast<T*>(h) : nullptr;
}

bool IsValidObject(const std::wstring& object) {
  if (object.empty() || object[0] != L'/') return false;
  return std::all_of(object.begin(), object.end(), [](wchar_t c) { return c > 0x20 && c < 0x7F && c != L'#'; });
}

bool IsValidHost(const std::wstring& host) {
  return !host.empty() && std::all_of(host.begin(), host.end(), [](wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'.' ||
           c == L'-' || c == L':' || c == L'_';
  });
}

bool SetNativeTimeout(::HINTERNET h, ::DWORD option, DWORD ms) {
  ::DWORD v = ms;
  return ::InternetSetOptionW(h, option, &v, sizeof v) != 0;
}

}  // namespace

DWORD InternetGetLastError() { return t_lastError; }

HINTERNET InternetOpen(const std::wstring& agent, DWORD accessType, const std::wstring&, const std::wstring&,
                       DWORD flags) {
  if (accessType != INTERNET_OPEN_TYPE_PRECONFIG || flags != 0) return FailNull(ERROR_INVALID_PARAMETER);
  ::HINTERNET h = ::InternetOpenW(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (!h) return FailNull(LastNativeError());
  // Our defaults: every wait has an end.
  SetNativeTimeout(h, INTERNET_OPTION_CONNECT_TIMEOUT, 10000);
  SetNativeTimeout(h, INTERNET_OPTION_SEND_TIMEOUT, 10000);
  SetNativeTimeout(h, INTERNET_OPTION_RECEIVE_TIMEOUT, 10000);
  return new Session(h);
}

BOOL InternetSetOption(HINTERNET handle, DWORD option, const void* buffer, DWORD length) {
  auto* s = As<Session>(handle, InternetHandle::Kind::Session);
  if (!s) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  switch (option) {
    case INTERNET_OPTION_CONNECT_TIMEOUT:
    case INTERNET_OPTION_SEND_TIMEOUT:
    case INTERNET_OPTION_RECEIVE_TIMEOUT:
    case INTERNET_OPTION_REQUEST_TIMEOUT:
    case INTERNET_OPTION_LOW_SPEED_LIMIT:
    case INTERNET_OPTION_LOW_SPEED_TIME: {
      if (!buffer || length != sizeof(DWORD)) return Fail(ERROR_INVALID_PARAMETER);
      DWORD value;
      std::memcpy(&value, buffer, sizeof value);
      // Every limit but the low-speed rate must stay a limit (0 turns the rate check off).
      if (value == 0 && option != INTERNET_OPTION_LOW_SPEED_LIMIT) return Fail(ERROR_INVALID_PARAMETER);
      if (option == INTERNET_OPTION_REQUEST_TIMEOUT) {
        s->requestTimeoutMs = value;
      } else if (option == INTERNET_OPTION_LOW_SPEED_LIMIT) {
        s->lowSpeedLimit = value;
      } else if (option == INTERNET_OPTION_LOW_SPEED_TIME) {
        s->lowSpeedTimeMs = value;
      } else if (!SetNativeTimeout(s->native, option, value)) {
        return Fail(LastNativeError());
      }
      return TRUE;
    }
    case INTERNET_OPTION_CANCEL_FLAG: {
      if (!buffer || length != sizeof(const std::atomic<bool>*)) return Fail(ERROR_INVALID_PARAMETER);
      const std::atomic<bool>* flag = nullptr;
      std::memcpy(&flag, buffer, sizeof flag);
      s->cancel = flag;
      return TRUE;
    }
    case INTERNET_OPTION_TRUSTED_CA_FILE: {
      if (!buffer && length != 0) return Fail(ERROR_INVALID_PARAMETER);
      // WinInet checks certificates against the system's store only: the store is accepted,
      // a file of our own is not available here.
      if (buffer && length != 0) return Fail(ERROR_INTERNET_INVALID_OPTION);
      return TRUE;
    }
    default:
      return Fail(ERROR_INTERNET_INVALID_OPTION);
  }
}

HINTERNET InternetConnect(HINTERNET session, const std::wstring& server, INTERNET_PORT port, const std::wstring&,
                          const std::wstring&, DWORD service, DWORD flags, DWORD_PTR context) {
  auto* s = As<Session>(session, InternetHandle::Kind::Session);
  if (!s) return FailNull(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  if (service != INTERNET_SERVICE_HTTP) return FailNull(ERROR_INVALID_PARAMETER);
  if (!IsValidHost(server)) return FailNull(ERROR_INTERNET_INVALID_URL);
  const INTERNET_PORT p =
      port != 0 ? port : ((flags & INTERNET_FLAG_SECURE) ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT);
  ::HINTERNET h = ::InternetConnectW(s->native, server.c_str(), p, nullptr, nullptr, INTERNET_SERVICE_HTTP, flags,
                                     context);
  if (!h) return FailNull(LastNativeError());
  return new Connection(h, s);
}

HINTERNET HttpOpenRequest(HINTERNET connection, const std::wstring& verb, const std::wstring& object,
                          const std::wstring& version, const std::wstring& referrer, const wchar_t* const* acceptTypes,
                          DWORD flags, DWORD_PTR context) {
  auto* c = As<Connection>(connection, InternetHandle::Kind::Connection);
  if (!c) return FailNull(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  if (!(verb.empty() || verb == L"GET") || !(version.empty() || version == L"HTTP/1.1")) {
    return FailNull(ERROR_INVALID_PARAMETER);
  }
  const std::wstring path = object.empty() ? std::wstring(L"/") : object;
  if (!IsValidObject(path)) return FailNull(ERROR_INTERNET_INVALID_URL);
  // Redirects between http and https are followed as any other; no dialog is ever shown.
  const ::DWORD native = flags | INTERNET_FLAG_NO_UI | INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTP |
                         INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
  ::HINTERNET h = ::HttpOpenRequestW(c->native, L"GET", path.c_str(), nullptr,
                                     referrer.empty() ? nullptr : referrer.c_str(),
                                     const_cast<const wchar_t**>(acceptTypes), native, context);
  if (!h) return FailNull(LastNativeError());
  return new Request(h, c);
}

BOOL HttpAddRequestHeaders(HINTERNET request, const std::wstring& headers, DWORD modifiers) {
  auto* r = As<Request>(request, InternetHandle::Kind::Request);
  if (!r) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  if (r->sent) return Fail(ERROR_INVALID_PARAMETER);
  // Every line must be "Name: value" without control characters: nothing a caller passes can
  // end the header section or start a second request.
  std::vector<std::wstring> lines;
  std::size_t pos = 0;
  while (pos <= headers.size()) {
    std::size_t end = headers.find_first_of(L"\r\n", pos);
    if (end == std::wstring::npos) end = headers.size();
    std::wstring line = headers.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty()) continue;
    const std::size_t colon = line.find(L':');
    if (colon == 0 || colon == std::wstring::npos) return Fail(ERROR_INVALID_PARAMETER);
    if (std::any_of(line.begin(), line.end(), [](wchar_t ch) { return (ch < 0x20 && ch != L'\t') || ch == 0x7F; })) {
      return Fail(ERROR_INVALID_PARAMETER);
    }
    lines.push_back(std::move(line));
  }
  // "Only if new" is decided here, on the names added so far: WinInet's own answer to a name it
  // has differs between its versions.
  for (const std::wstring& line : lines) {
    const std::wstring name = FoldedCopy(std::wstring_view(line).substr(0, line.find(L':')));
    if ((modifiers & HTTP_ADDREQ_FLAG_ADD_IF_NEW) && r->headerNames.count(name)) continue;
    const std::wstring withEnd = line + L"\r\n";
    if (!::HttpAddRequestHeadersW(r->native, withEnd.c_str(), static_cast<::DWORD>(withEnd.size()),
                                  HTTP_ADDREQ_FLAG_ADD)) {
      return Fail(LastNativeError());
    }
    r->headerNames.insert(name);
  }
  return TRUE;
}

BOOL HttpSendRequest(HINTERNET request, const std::wstring& headers, const void* optional, DWORD optionalLength) {
  auto* r = As<Request>(request, InternetHandle::Kind::Request);
  if (!r) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  if (r->sent || !headers.empty() || optional || optionalLength) return Fail(ERROR_INVALID_PARAMETER);
  r->Start();
  DWORD error = 0;
  const bool ok = r->Guarded([r] { return ::HttpSendRequestW(r->native, nullptr, 0, nullptr, 0) != 0; }, &error);
  r->sent = true;
  return ok ? TRUE : Fail(error);
}

BOOL InternetReadFile(HINTERNET request, void* buffer, DWORD toRead, DWORD* read) {
  auto* r = As<Request>(request, InternetHandle::Kind::Request);
  if (!r) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  if (!read || (!buffer && toRead)) return Fail(ERROR_INVALID_PARAMETER);
  *read = 0;
  if (!r->sent) return Fail(ERROR_INVALID_PARAMETER);
  auto* out = static_cast<unsigned char*>(buffer);
  DWORD done = 0;
  // Piece by piece as WinInet has them, so the watcher sees the body arrive, until the buffer is
  // full or the body ends.
  while (done < toRead) {
    ::DWORD available = 0;
    DWORD error = 0;
    if (!r->Guarded([&] { return ::InternetQueryDataAvailable(r->native, &available, 0, 0) != 0; }, &error)) {
      return Fail(error);
    }
    if (available == 0) break;  // the end of the body
    ::DWORD got = 0;
    const ::DWORD want = std::min<::DWORD>(available, toRead - done);
    if (!r->Guarded([&] { return ::InternetReadFile(r->native, out + done, want, &got) != 0; }, &error)) {
      return Fail(error);
    }
    if (got == 0) break;
    r->Arrived(got);
    done += got;
  }
  *read = done;
  return TRUE;
}

BOOL InternetCloseHandle(HINTERNET handle) {
  if (!handle) return Fail(ERROR_INVALID_HANDLE);
  delete handle;
  return TRUE;
}

}  // namespace platform
