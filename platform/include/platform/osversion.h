#pragma once
// The operating system's version, in the shape programs of this family ask for it.
#include <optional>

#include "platform/types.h"

namespace platform {

constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
// Answered on POSIX systems: no program mistakes it for a Windows version.
constexpr DWORD VER_PLATFORM_POSIX = 0x504F;

struct OSVERSIONINFO {
  DWORD dwMajorVersion = 0;
  DWORD dwMinorVersion = 0;
  DWORD dwBuildNumber = 0;
  DWORD dwPlatformId = 0;
};

// Fills `info`; FALSE when the version cannot be read. On POSIX systems the platform id is
// VER_PLATFORM_POSIX and the numbers are the kernel's.
BOOL GetVersionEx(OSVERSIONINFO* info);

// Makes GetVersionEx answer `info` (nothing: the real answer again). For tests.
void SetVersionForTesting(std::optional<OSVERSIONINFO> info);

}  // namespace platform
