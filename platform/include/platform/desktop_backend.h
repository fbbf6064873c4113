#pragma once
// The desktop backend of the system the program is built for: the Windows backend on Windows,
// the GTK backend elsewhere. Programs call these at the start of main(), in this order.
#include <memory>

#include "platform/backend.h"

namespace platform {

// Makes main()'s arguments the program's arguments as the system has them, in UTF-8. On Windows
// they are read again from the system's wide command line (main()'s own narrow arguments hold
// only what the ANSI code page can), and stay valid until the program ends; elsewhere they already
// are, and nothing changes.
void UseSystemArguments(int* argc, char*** argv);

// The desktop backend, or null when no desktop can be opened. The GTK backend takes the options
// it understands out of the arguments.
std::unique_ptr<Backend> CreateDesktopBackend(int* argc, char*** argv);

}  // namespace platform
