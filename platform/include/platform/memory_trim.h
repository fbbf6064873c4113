#pragma once
// The nearest harmless equivalent of emptying the working set of our own process: the allocator
// hands the free memory at the top of its heaps back to the system. Pages in use stay.
namespace platform {
// Returns true when memory was handed back.
bool TrimOwnWorkingSet();
}
