#pragma once
// The profile cache's way to the real file system.
#include "profile_cache.h"

namespace platform {

// Stamps from stat (device, inode, size, modification and status-change times), whole-file reads,
// writes beside the file renamed over it, and the system's real-time clock.
ProfileFileAccess SystemProfileFileAccess();

}  // namespace platform
