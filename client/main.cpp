// Zorvikdkmr on the desktop.
#include <cstdio>
#include <cstdlib>

#include "platform/gtk_backend.h"
#include "shell/app.h"

int main(int argc, char** argv) {
  auto backend = platform::CreateGtkBackend(&argc, &argv);
  if (!backend) {
    std::fprintf(stderr, "Zorvikdkmr: cannot open a display (is DISPLAY set?)\n");
    return 1;
  }
  platform::SetBackend(std::move(backend));
  CVuzaZoduApp app;
  return platform::RunApplication(app, argc, argv);
}
