// Nothing is measured without a screen: milestones are ignored.
#include "platform/trace.h"

namespace platform {

void TraceMilestone(const char*) {}

void TraceMilestoneOnMap(HWND, const char*) {}

}  // namespace platform
