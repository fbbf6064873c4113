/*
 * Holds what every internet backend shares: a per-thread last error that Fail and FailNull set and
 * InternetGetLastError reads, handle closing, the host and object checks, and SetLimitOption.
 * SetLimitOption writes the common options into a session's atomic SessionLimits, which request
 * threads read.
 */
#include "internet_handles.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Each thread sees only the error from its own last failing call.
thread_local DWORD t_lastError = 0;

}  // namespace

DWORD InternetGetLastError() { return t_lastError; }

BOOL InternetCloseHandle(HINTERNET handle) {
  if (!handle) return internet::Fail(ERROR_INVALID_HANDLE);
  // Deleting through the virtual destructor frees a backend's whole derived record.
  delete handle;
  return TRUE;
}

namespace internet {

BOOL Fail(DWORD error) {
  t_lastError = error;
  return FALSE;
}

HINTERNET FailNull(DWORD error) {
  t_lastError = error;
  return nullptr;
}

bool IsValidHost(const std::wstring& host) {
  return !host.empty() && std::all_of(host.begin(), host.end(), [](wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'.' ||
           c == L'-' || c == L':' || c == L'_';
  });
}

bool IsValidObject(const std::wstring& object) {
  if (object.empty() || object[0] != L'/') return false;
  return std::all_of(object.begin(), object.end(), [](wchar_t c) { return c > 0x20 && c < 0x7F && c != L'#'; });
}

std::optional<BOOL> SetLimitOption(SessionLimits& limits, DWORD option, const void* buffer, DWORD length) {
  switch (option) {
    case INTERNET_OPTION_CONNECT_TIMEOUT:
    case INTERNET_OPTION_SEND_TIMEOUT:
    case INTERNET_OPTION_RECEIVE_TIMEOUT:
    case INTERNET_OPTION_REQUEST_TIMEOUT:
    case INTERNET_OPTION_LOW_SPEED_LIMIT:
    case INTERNET_OPTION_LOW_SPEED_TIME: {
      // The value must be exactly one DWORD; memcpy reads it without assuming anything about the
      // buffer's alignment.
      if (!buffer || length != sizeof(DWORD)) return Fail(ERROR_INVALID_PARAMETER);
      DWORD value;
      std::memcpy(&value, buffer, sizeof value);
      // Every limit but the low-speed rate must stay a limit (0 turns the rate check off).
      if (value == 0 && option != INTERNET_OPTION_LOW_SPEED_LIMIT) return Fail(ERROR_INVALID_PARAMETER);
      switch (option) {
        case INTERNET_OPTION_CONNECT_TIMEOUT: limits.connectTimeoutMs = value; break;
        case INTERNET_OPTION_SEND_TIMEOUT: limits.sendTimeoutMs = value; break;
        case INTERNET_OPTION_RECEIVE_TIMEOUT: limits.receiveTimeoutMs = value; break;
        case INTERNET_OPTION_REQUEST_TIMEOUT: limits.requestTimeoutMs = value; break;
        case INTERNET_OPTION_LOW_SPEED_LIMIT: limits.lowSpeedLimit = value; break;
        default: limits.lowSpeedTimeMs = value; break;
      }
      return TRUE;
    }
    case INTERNET_OPTION_CANCEL_FLAG: {
      // The buffer holds the flag's address, not the flag itself, and only the pointer is stored,
      // so the flag must outlive the session's requests.
      if (!buffer || length != sizeof(const std::atomic<bool>*)) return Fail(ERROR_INVALID_PARAMETER);
      const std::atomic<bool>* flag = nullptr;
      std::memcpy(&flag, buffer, sizeof flag);
      limits.cancel = flag;
      return TRUE;
    }
    default:
      // Any other option is left for the backend to handle.
      return std::nullopt;
  }
}

}  // namespace internet
}  // namespace platform
