#pragma once
// Milestones for measurements (bench/): a backend that records them writes the first time each
// one is reached; one that does not ignores them.
#include "platform/types.h"

namespace platform {

// The program has reached `milestone` now (a string literal: it is kept, not copied).
void TraceMilestone(const char* milestone);

// `milestone` is reached when the top-level `hwnd` is next mapped on screen.
void TraceMilestoneOnMap(HWND hwnd, const char* milestone);

}  // namespace platform
