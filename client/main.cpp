// Zorvikdkmr on the desktop.
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include "platform/win32_backend.h"
#else
#include "platform/gtk_backend.h"
#endif
#include "shell/app.h"

int main(int argc, char** argv) {
#ifdef _WIN32
  // The command line as the system has it, Chinese text included.
  platform::Win32CommandLine commandLine;
  argc = commandLine.argc;
  argv = commandLine.argv.data();
  auto backend = platform::CreateWin32Backend();
#else
  auto backend = platform::CreateGtkBackend(&argc, &argv);
#endif
  if (!backend) {
    std::fprintf(stderr, "Zorvikdkmr: cannot open a display (is DISPLAY set?)\n");
    return 1;
  }
  platform::SetBackend(std::move(backend));
  CVuzaZoduApp app;
  return platform::RunApplication(app, argc, argv);
}
