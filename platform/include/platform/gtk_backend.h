#pragma once
// The GTK3 desktop backend (X11). Programs create it in main() and install it with SetBackend().
#include <memory>

#include "platform/backend.h"

namespace platform {

// Initialises GTK with the program's arguments (GTK removes the options it understands).
// Returns null when no display can be opened.
std::unique_ptr<Backend> CreateGtkBackend(int* argc, char*** argv);

}  // namespace platform
