// The start-up milestones are measured on the Linux desktop only (bench/): here they are ignored.
#include "platform/trace.h"

namespace platform {

void TraceMilestone(const char*) {}

void TraceMilestoneOnMap(HWND, const char*) {}

}  // namespace platform
