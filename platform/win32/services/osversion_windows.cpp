// The system's version numbers.
#include "core/osversion_system.h"
#include "platform/osversion.h"
#include "win32/win32_sdk.h"

namespace platform {

BOOL ReadSystemVersion(OSVERSIONINFO* info) {
  // RtlGetVersion answers the real numbers; GetVersionExW may be told an older version by the
  // program's compatibility settings.
  using RtlGetVersionFn = LONG(WINAPI*)(::OSVERSIONINFOW*);
  ::OSVERSIONINFOW v{};
  v.dwOSVersionInfoSize = sizeof v;
  bool ok = false;
  if (::HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll")) {
    auto fn = reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")));
    ok = fn && fn(&v) == 0;
  }
  if (!ok) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ok = ::GetVersionExW(&v) != 0;
#pragma GCC diagnostic pop
  }
  if (!ok) return FALSE;
  *info = OSVERSIONINFO{static_cast<DWORD>(v.dwMajorVersion), static_cast<DWORD>(v.dwMinorVersion),
                        static_cast<DWORD>(v.dwBuildNumber), static_cast<DWORD>(v.dwPlatformId)};
  return TRUE;
}

}  // namespace platform
