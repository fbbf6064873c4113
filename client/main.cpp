// Zorvikdkmr on the desktop.
#include <cstdio>
#include <cstdlib>

#include "platform/desktop_backend.h"
#include "shell/app.h"

int main(int argc, char** argv) {
  // The command line as the system has it, Chinese text included.
  platform::UseSystemArguments(&argc, &argv);
  auto backend = platform::CreateDesktopBackend(&argc, &argv);
  if (!backend) {
    std::fprintf(stderr, "Zorvikdkmr: cannot open a display (is DISPLAY set?)\n");
    return 1;
  }
  platform::SetBackend(std::move(backend));
  CVuzaZoduApp app;
  return platform::RunApplication(app, argc, argv);
}
