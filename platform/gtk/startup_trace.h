#pragma once
// Start-up milestones for measurements: with DKMR_STARTUP_TRACE set in the environment, the first
// occurrence of each milestone is written to standard error as "<name> <CLOCK_MONOTONIC ns>".
namespace platform::gtk {
void TraceStartup(const char* milestone);
}
