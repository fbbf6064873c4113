#pragma once
// What the internet API's backends share: the handle records' common part, the calling thread's
// last error, the checks of a host and of a request's object, the session's limits with the
// options that set them, and the closing of a handle. Each backend keeps only its transfer.
#include <atomic>
#include <optional>
#include <string>

#include "platform/http.h"

namespace platform {

struct InternetHandle {
  enum class Kind { Session, Connection, Request };
  explicit InternetHandle(Kind k) : kind(k) {}
  virtual ~InternetHandle() = default;
  const Kind kind;
};

namespace internet {

// Sets the calling thread's last error; returns FALSE (or null), for `return Fail(...)`.
BOOL Fail(DWORD error);
HINTERNET FailNull(DWORD error);

// The handle as the record of `kind`, or null when it is another kind (or null).
template <typename T>
T* As(HINTERNET h, InternetHandle::Kind kind) {
  return h && h->kind == kind ? static_cast<T*>(h) : nullptr;
}

// A host name or address: letters, digits, '.', '-', '_' and ':' only.
bool IsValidHost(const std::wstring& host);
// A request's object: '/' first, then printable ASCII without blanks and without '#'.
bool IsValidObject(const std::wstring& object);

// A session's limits, read by the threads that run its requests.
struct SessionLimits {
  std::atomic<DWORD> connectTimeoutMs{10000};
  std::atomic<DWORD> sendTimeoutMs{10000};
  std::atomic<DWORD> receiveTimeoutMs{10000};
  std::atomic<DWORD> requestTimeoutMs{30000};
  std::atomic<DWORD> lowSpeedLimit{1};  // bytes per second; 0: no low-speed check
  std::atomic<DWORD> lowSpeedTimeMs{10000};
  std::atomic<const std::atomic<bool>*> cancel{nullptr};
};

// InternetSetOption for the options every backend takes the same way (the time limits, the
// low-speed limit and the cancel flag): TRUE when set, FALSE (with the thread's last error) when
// the value is refused, nothing when `option` is none of them.
std::optional<BOOL> SetLimitOption(SessionLimits& limits, DWORD option, const void* buffer, DWORD length);

}  // namespace internet
}  // namespace platform
