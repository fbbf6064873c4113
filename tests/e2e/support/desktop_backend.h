#pragma once
// Desktop tests run on the real backend; without an X display they report themselves skipped.
#include <cstdio>

#include "gtk/webview_gtk.h"
#include "platform/backend.h"
#include "platform/gtk_backend.h"

namespace e2e {

// Installs the desktop backend, and with `browser` its browser engine. False (after saying so on
// standard error) when there is no display: main then returns 77, the skip code.
inline bool InstallDesktopBackend(int* argc, char*** argv, bool browser) {
  auto backend = platform::CreateGtkBackend(argc, argv);
  if (!backend) {
    std::fprintf(stderr, "no X display: skipped\n");
    return false;
  }
  platform::SetBackend(std::move(backend));
  if (browser) platform::gtk::InstallBrowserBackend();
  return true;
}

}  // namespace e2e
