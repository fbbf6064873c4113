// The debug privilege of the process's token.
#include "platform/privilege.h"
#include "win32/win32_sdk.h"

namespace platform {

bool EnableDebugCapability() {
  ::HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
  ::TOKEN_PRIVILEGES tp{};
  tp.PrivilegeCount = 1;
  tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  bool ok = ::LookupPrivilegeValueW(nullptr, L"SeDebugPrivilege", &tp.Privileges[0].Luid) &&
            ::AdjustTokenPrivileges(token, FALSE, &tp, sizeof tp, nullptr, nullptr) &&
            // Success with ERROR_NOT_ALL_ASSIGNED means the token does not hold the privilege.
            ::GetLastError() == ERROR_SUCCESS;
  ::CloseHandle(token);
  return ok;
}

}  // namespace platform
