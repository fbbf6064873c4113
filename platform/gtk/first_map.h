#pragma once
// Work that should wait until the program's first window is on its way to the screen (starting a
// web process holds the main loop for tens of milliseconds). Runs from the main loop: at once when
// a top-level window has already been shown, else as soon as one is shown (the work then overlaps
// the window manager's handling of the new window instead of delaying its creation), or after a
// short grace period when no window shows (a hidden start).
#include <functional>

namespace platform::gtk {

// A top-level window was asked to show, or was mapped.
void NoteWindowShown();
// Returns a ticket that cancels the call when passed to CancelAfterFirstMap.
unsigned AfterFirstMap(std::function<void()> work);
void CancelAfterFirstMap(unsigned ticket);

}  // namespace platform::gtk
