// Opening an address with the desktop's handler for it (the default web browser).
#include <gio/gio.h>

#include "gtk/gtk_backend_impl.h"
#include "platform/text.h"

namespace platform::gtk {

bool GtkBackend::OpenUrl(const std::wstring& url) {
  if (url.empty()) return false;
  GError* error = nullptr;
  const gboolean ok = g_app_info_launch_default_for_uri(WideToUtf8(url).c_str(), nullptr, &error);
  if (error) g_error_free(error);
  return ok;
}

}  // namespace platform::gtk
