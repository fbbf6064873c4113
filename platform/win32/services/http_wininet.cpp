// The internet API (platform/http.h) over WinInet.
//
// Each of our handles wraps one WinInet handle. WinInet is used in its asynchronous mode: every
// call that waits on the network is started, and the calling thread waits for WinInet's
// completion in steps of at most kStep, checking the request's limits between steps (the whole
// request's deadline, the idle limit, the low-speed limit, the cancel flag). A limit that is
// passed ends the wait at once: the request's WinInet handle is closed and the call fails with
// the reason. Whatever WinInet still writes for an operation it had started (the completion, the
// byte counts, the body piece) goes into the request's Pending block, never into the caller's
// memory, and that block is freed only when WinInet reports the handle closed.
//
// Differences from the other platforms, by the nature of WinInet: the proxy comes from the
// system's internet settings; bytes are seen as WinInet hands them over (a body piece at a time),
// so the low-speed limit applies to the body; and a head WinInet accepts although it was cut
// before its blank line is caught only when the body then falls short of its declared length.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/internet_handles.h"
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

namespace {

using internet::As;
using internet::Fail;
using internet::FailNull;

// One of our handles over one of WinInet's.
struct NativeHandle : InternetHandle {
  NativeHandle(Kind k, ::HINTERNET h) : InternetHandle(k), native(h) {}
  ::HINTERNET native;
};

using Clock = std::chrono::steady_clock;
constexpr ::DWORD kStepMs = 50;
constexpr std::size_t kPieceBytes = 16 * 1024;

DWORD NativeError(::DWORD e) { return e ? static_cast<DWORD>(e) : static_cast<DWORD>(ERROR_INTERNET_INTERNAL_ERROR); }
DWORD LastNativeError() { return NativeError(::GetLastError()); }

// What WinInet writes for a request's operations. Owned by WinInet's handle from its creation:
// freed when the handle's closing is reported.
struct Pending {
  Pending() : done(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~Pending() {
    if (done) ::CloseHandle(done);
  }
  ::HANDLE done;
  ::DWORD_PTR result = 0;
  ::DWORD error = 0;
  ::DWORD available = 0;
  ::DWORD read = 0;
  // Progress WinInet reports while it connects, sends and receives the head.
  std::atomic<bool> connected{false};
  std::atomic<std::int64_t> activityMs{0};
  char piece[kPieceBytes];
};

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

void CALLBACK OnStatus(::HINTERNET, ::DWORD_PTR context, ::DWORD status, void* info, ::DWORD) {
  auto* p = reinterpret_cast<Pending*>(context);
  if (!p) return;  // sessions and connections carry no context
  if (status == INTERNET_STATUS_REQUEST_COMPLETE) {
    const auto* r = static_cast<const ::INTERNET_ASYNC_RESULT*>(info);
    p->result = r->dwResult;
    p->error = r->dwError;
    ::SetEvent(p->done);
  } else if (status == INTERNET_STATUS_CONNECTED_TO_SERVER) {
    p->activityMs = NowMs();
    p->connected = true;
  } else if (status == INTERNET_STATUS_REQUEST_SENT || status == INTERNET_STATUS_RESPONSE_RECEIVED) {
    p->activityMs = NowMs();
  } else if (status == INTERNET_STATUS_HANDLE_CLOSING) {
    delete p;
  }
}

struct Session : NativeHandle {
  explicit Session(::HINTERNET h) : NativeHandle(Kind::Session, h) {}
  ~Session() override { ::InternetCloseHandle(native); }
  internet::SessionLimits limits;
};

struct Connection : NativeHandle {
  Connection(::HINTERNET h, Session* s) : NativeHandle(Kind::Connection, h), session(s) {}
  ~Connection() override { ::InternetCloseHandle(native); }
  Session* session;
};

struct Request : NativeHandle {
  Request(::HINTERNET h, Session* s, Pending* p) : NativeHandle(Kind::Request, h), session(s), pending(p) {}
  ~Request() override {
    if (native) ::InternetCloseHandle(native);  // frees `pending` through the callback
  }

  // Ends the request at once: WinInet's handle goes, and with it whatever still waits in it.
  DWORD Abort(DWORD reason) {
    if (native) ::InternetCloseHandle(native);
    native = nullptr;
    pending = nullptr;
    failed = reason;
    return reason;
  }

  // Runs one WinInet call that may complete later. 0 when it completed well, else the reason.
  // Once connected, the call may wait the receive limit since the last sign of progress (the
  // call's start, the request sent, a piece of the answer); before that, the connect limit.
  template <class F>
  DWORD Run(F call) {
    if (failed) return failed;
    if (DWORD reason = CheckLimits()) return Abort(reason);
    ::ResetEvent(pending->done);
    const std::int64_t startMs = NowMs();
    if (call()) return 0;
    const ::DWORD e = ::GetLastError();
    if (e != ERROR_IO_PENDING) return NativeError(e);
    for (;;) {
      const auto stepStart = Clock::now();
      if (::WaitForSingleObject(pending->done, kStepMs) == WAIT_OBJECT_0) {
        return pending->result ? 0 : NativeError(pending->error);
      }
      if (sent) periodTime += Clock::now() - stepStart;  // only time spent waiting inside a call
      if (DWORD reason = CheckLimits()) return Abort(reason);
      const std::int64_t now = NowMs();
      const bool connected = pending->connected;
      const std::int64_t since = connected ? std::max(startMs, pending->activityMs.load()) : startMs;
      const std::int64_t limit = connected ? session->limits.receiveTimeoutMs.load() : session->limits.connectTimeoutMs.load();
      if (now - since >= limit) return Abort(ERROR_INTERNET_TIMEOUT);
    }
  }

  void Arrived(std::size_t bytes) { periodBytes += bytes; }

  Session* session;
  Pending* pending;
  bool sent = false;
  DWORD failed = 0;
  std::set<std::wstring> headerNames;  // folded names of the headers added
  Clock::time_point deadline = Clock::time_point::max();
  std::uint64_t bodyBytes = 0;
  std::optional<std::uint64_t> declaredLength;

 private:
  DWORD CheckLimits() {
    const std::atomic<bool>* cancel = session->limits.cancel.load();
    if (cancel && cancel->load()) return ERROR_INTERNET_OPERATION_CANCELLED;
    if (Clock::now() >= deadline) return ERROR_INTERNET_TIMEOUT;
    const auto period = std::chrono::milliseconds(session->limits.lowSpeedTimeMs.load());
    if (sent && periodTime >= period) {
      const std::uint64_t needed =
          static_cast<std::uint64_t>(session->limits.lowSpeedLimit.load()) * session->limits.lowSpeedTimeMs.load() / 1000;
      const bool slow = periodBytes < needed;
      periodTime = {};
      periodBytes = 0;
      if (slow) return ERROR_INTERNET_TIMEOUT;
    }
    return 0;
  }

  Clock::duration periodTime{};
  std::uint64_t periodBytes = 0;
};

// WinInet's own idle limit is kept a little beyond ours, so that ours ends the wait and the
// failure is reported as the time-out it is.
constexpr DWORD kNativeSlackMs = 5000;

bool SetNativeTimeout(::HINTERNET h, ::DWORD option, DWORD ms) {
  ::DWORD v = option == INTERNET_OPTION_RECEIVE_TIMEOUT ? ms + kNativeSlackMs : ms;
  return ::InternetSetOptionW(h, option, &v, sizeof v) != 0;
}

// A number from the answer's head, or nothing.
std::optional<::DWORD> HeadNumber(::HINTERNET h, ::DWORD what) {
  ::DWORD value = 0, size = sizeof value, index = 0;
  if (!::HttpQueryInfoW(h, what | HTTP_QUERY_FLAG_NUMBER, &value, &size, &index)) return std::nullopt;
  return value;
}

// Whether the head WinInet kept starts with a status line.
bool HasStatusLine(::HINTERNET h) {
  std::wstring raw(256, L'\0');
  for (int attempt = 0; attempt < 3; ++attempt) {
    ::DWORD size = static_cast<::DWORD>(raw.size() * sizeof(wchar_t)), index = 0;
    if (::HttpQueryInfoW(h, HTTP_QUERY_RAW_HEADERS_CRLF, raw.data(), &size, &index)) {
      raw.resize(size / sizeof(wchar_t));
      return std::wstring_view(raw).substr(0, 5) == L"HTTP/";
    }
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) return false;
    raw.resize(size / sizeof(wchar_t) + 1);
  }
  return false;
}

}  // namespace

// WinINet is delay-imported, so its first call loads it: on the worker that makes that call.
void PrepareInternet() {}

HINTERNET InternetOpen(const std::wstring& agent, DWORD accessType, const std::wstring&, const std::wstring&,
                       DWORD flags) {
  if (accessType != INTERNET_OPEN_TYPE_PRECONFIG || flags != 0) return FailNull(ERROR_INVALID_PARAMETER);
  ::HINTERNET h = ::InternetOpenW(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, INTERNET_FLAG_ASYNC);
  if (!h) return FailNull(LastNativeError());
  if (::InternetSetStatusCallbackW(h, OnStatus) == INTERNET_INVALID_STATUS_CALLBACK) {
    const DWORD e = LastNativeError();
    ::InternetCloseHandle(h);
    return FailNull(e);
  }
  auto* s = new Session(h);
  SetNativeTimeout(h, INTERNET_OPTION_CONNECT_TIMEOUT, s->limits.connectTimeoutMs);
  SetNativeTimeout(h, INTERNET_OPTION_SEND_TIMEOUT, s->limits.sendTimeoutMs);
  SetNativeTimeout(h, INTERNET_OPTION_RECEIVE_TIMEOUT, s->limits.receiveTimeoutMs);
  return s;
}

BOOL InternetSetOption(HINTERNET handle, DWORD option, const void* buffer, DWORD length) {
  auto* s = As<Session>(handle, InternetHandle::Kind::Session);
  if (!s) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  if (std::optional<BOOL> set = internet::SetLimitOption(s->limits, option, buffer, length)) {
    if (*set && (option == INTERNET_OPTION_CONNECT_TIMEOUT || option == INTERNET_OPTION_SEND_TIMEOUT ||
                 option == INTERNET_OPTION_RECEIVE_TIMEOUT)) {
      DWORD value;
      std::memcpy(&value, buffer, sizeof value);
      SetNativeTimeout(s->native, option, value);
    }
    return *set;
  }
  if (option == INTERNET_OPTION_TRUSTED_CA_FILE) {
    if (!buffer && length != 0) return Fail(ERROR_INVALID_PARAMETER);
    // WinInet checks certificates against the system's store only: the store is accepted,
    // a file of our own is not available here.
    if (buffer && length != 0) return Fail(ERROR_INTERNET_INVALID_OPTION);
    return TRUE;
  }
  return Fail(ERROR_INTERNET_INVALID_OPTION);
}

HINTERNET InternetConnect(HINTERNET session, const std::wstring& server, INTERNET_PORT port, const std::wstring&,
                          const std::wstring&, DWORD service, DWORD flags, DWORD_PTR) {
  auto* s = As<Session>(session, InternetHandle::Kind::Session);
  if (!s) return FailNull(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  if (service != INTERNET_SERVICE_HTTP) return FailNull(ERROR_INVALID_PARAMETER);
  if (!internet::IsValidHost(server)) return FailNull(ERROR_INTERNET_INVALID_URL);
  const INTERNET_PORT p =
      port != 0 ? port : ((flags & INTERNET_FLAG_SECURE) ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT);
  // No context: the callback tells a request's notices by theirs.
  ::HINTERNET h = ::InternetConnectW(s->native, server.c_str(), p, nullptr, nullptr, INTERNET_SERVICE_HTTP, flags, 0);
  if (!h) return FailNull(LastNativeError());
  return new Connection(h, s);
}

HINTERNET HttpOpenRequest(HINTERNET connection, const std::wstring& verb, const std::wstring& object,
                          const std::wstring& version, const std::wstring& referrer, const wchar_t* const* acceptTypes,
                          DWORD flags, DWORD_PTR) {
  auto* c = As<Connection>(connection, InternetHandle::Kind::Connection);
  if (!c) return FailNull(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  if (!(verb.empty() || verb == L"GET") || !(version.empty() || version == L"HTTP/1.1")) {
    return FailNull(ERROR_INVALID_PARAMETER);
  }
  const std::wstring path = object.empty() ? std::wstring(L"/") : object;
  if (!internet::IsValidObject(path)) return FailNull(ERROR_INTERNET_INVALID_URL);
  // Redirects between http and https are followed as any other; no dialog is ever shown.
  const ::DWORD native = flags | INTERNET_FLAG_NO_UI | INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTP |
                         INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
  auto* pending = new Pending;
  if (!pending->done) {
    delete pending;
    return FailNull(ERROR_NOT_ENOUGH_MEMORY);
  }
  ::HINTERNET h = ::HttpOpenRequestW(c->native, L"GET", path.c_str(), nullptr,
                                     referrer.empty() ? nullptr : referrer.c_str(),
                                     const_cast<const wchar_t**>(acceptTypes), native,
                                     reinterpret_cast<::DWORD_PTR>(pending));
  if (!h) {
    delete pending;
    return FailNull(LastNativeError());
  }
  // The limits are set on the request too: not every WinInet hands the session's down.
  SetNativeTimeout(h, INTERNET_OPTION_CONNECT_TIMEOUT, c->session->limits.connectTimeoutMs);
  SetNativeTimeout(h, INTERNET_OPTION_SEND_TIMEOUT, c->session->limits.sendTimeoutMs);
  SetNativeTimeout(h, INTERNET_OPTION_RECEIVE_TIMEOUT, c->session->limits.receiveTimeoutMs);
  return new Request(h, c->session, pending);
}

BOOL HttpAddRequestHeaders(HINTERNET request, const std::wstring& headers, DWORD modifiers) {
  auto* r = As<Request>(request, InternetHandle::Kind::Request);
  if (!r) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  if (r->sent || !r->native) return Fail(ERROR_INVALID_PARAMETER);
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
  if (r->sent || !r->native || !headers.empty() || optional || optionalLength) return Fail(ERROR_INVALID_PARAMETER);
  r->deadline = Clock::now() + std::chrono::milliseconds(r->session->limits.requestTimeoutMs.load());
  // Connecting, sending and the wait for the head: each of WinInet's own limits in turn.
  ::HINTERNET h = r->native;
  Pending* p = r->pending;
  DWORD error = r->Run([h] { return ::HttpSendRequestW(h, nullptr, 0, nullptr, 0) != 0; });
  r->sent = true;
  // A connection that ends once the request went out, before the head did, is an answer whose
  // head never ended.
  if (error == ERROR_INTERNET_CONNECTION_ABORTED && r->pending && p->activityMs.load() != 0) {
    error = ERROR_HTTP_INVALID_SERVER_RESPONSE;
  }
  if (error) return Fail(r->failed = error);
  // An answer without a status line is no HTTP answer (WinInet makes an empty head up for one).
  if (!HasStatusLine(h) || !HeadNumber(h, HTTP_QUERY_STATUS_CODE)) {
    return Fail(r->failed = ERROR_HTTP_INVALID_SERVER_RESPONSE);
  }
  if (auto length = HeadNumber(h, HTTP_QUERY_CONTENT_LENGTH)) r->declaredLength = *length;
  return TRUE;
}

BOOL InternetReadFile(HINTERNET request, void* buffer, DWORD toRead, DWORD* read) {
  auto* r = As<Request>(request, InternetHandle::Kind::Request);
  if (!r) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  if (!read || (!buffer && toRead)) return Fail(ERROR_INVALID_PARAMETER);
  *read = 0;
  if (!r->sent) return Fail(ERROR_INVALID_PARAMETER);
  if (r->failed) return Fail(r->failed);
  auto* out = static_cast<unsigned char*>(buffer);
  DWORD done = 0;
  // Piece by piece as WinInet has them, until the buffer is full or the body ends.
  while (done < toRead) {
    Pending* p = r->pending;
    ::HINTERNET h = r->native;
    p->available = 0;
    DWORD error = r->Run([p, h] { return ::InternetQueryDataAvailable(h, &p->available, 0, 0) != 0; });
    if (error) return Fail(r->failed = error);
    p = r->pending;
    if (p->available == 0) {
      // Told asynchronously: ask again, now that WinInet holds what it announced.
      if (!::InternetQueryDataAvailable(h, &p->available, 0, 0)) return Fail(r->failed = LastNativeError());
      if (p->available == 0) {
        // The end of the body; one that falls short of its declared length was cut off.
        if (r->declaredLength && r->bodyBytes < *r->declaredLength) {
          return Fail(r->failed = ERROR_INTERNET_CONNECTION_ABORTED);
        }
        break;
      }
    }
    const ::DWORD want = std::min<::DWORD>({p->available, toRead - done, static_cast<::DWORD>(kPieceBytes)});
    p->read = 0;
    error = r->Run([p, h, want] { return ::InternetReadFile(h, p->piece, want, &p->read) != 0; });
    if (error) return Fail(r->failed = error);
    p = r->pending;
    if (p->read == 0) break;
    std::memcpy(out + done, p->piece, p->read);
    done += p->read;
    r->bodyBytes += p->read;
    r->Arrived(p->read);
  }
  *read = done;
  return TRUE;
}

}  // namespace platform
