#pragma once
// The system's own version numbers, read by each platform's services (never null `info`).
#include "platform/osversion.h"

namespace platform {

BOOL ReadSystemVersion(OSVERSIONINFO* info);

}  // namespace platform
