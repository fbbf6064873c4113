#pragma once
// Work that should wait until the program's first window is on screen (starting a web process
// blocks the main loop for tens of milliseconds). Runs at once (from the main loop) when a window
// has already been mapped, else at the first map, or after a short grace period when no window
// shows (a hidden start).
#include <functional>

namespace platform::gtk {

void NoteWindowMapped();
// Whether a window of the program has been on screen yet.
bool AnyWindowMapped();
// Returns a ticket that cancels the call when passed to CancelAfterFirstMap.
unsigned AfterFirstMap(std::function<void()> work);
void CancelAfterFirstMap(unsigned ticket);

}  // namespace platform::gtk
