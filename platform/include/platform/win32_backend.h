#pragma once
// The Windows desktop backend. Programs create it in main() and install it with SetBackend().
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

// Makes the backend, and installs the browser engine when the program carries one. Null when
// the system refuses the backend's windows.
std::unique_ptr<Backend> CreateWin32Backend();

// The program's arguments as the system has them (wide, whatever the code page), in UTF-8 as
// main()'s arguments are elsewhere: main()'s own narrow arguments hold only what the ANSI code
// page can. `argv` points into `args` and ends with a null, as main()'s does.
struct Win32CommandLine {
  Win32CommandLine();
  Win32CommandLine(const Win32CommandLine&) = delete;
  Win32CommandLine& operator=(const Win32CommandLine&) = delete;
  std::vector<std::string> args;
  std::vector<char*> argv;
  int argc = 0;
};

}  // namespace platform
