#pragma once
// Start-up leaves the UI process's heap with freed memory (the toolkit's and the engine's set-up,
// the first pictures) that the allocator keeps. Once the first page has loaded and the main loop
// has nothing more urgent to do, that memory is given back to the system, once per process.
namespace platform::gtk {
void TrimAfterStartup();
}
