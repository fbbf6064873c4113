/*
 * Schedules a single low-priority idle callback per process, which trims the heap once and then
 * removes itself.
 */
#include "gtk/startup_trim.h"

#include <glib.h>
#include <malloc.h>

namespace platform::gtk {

void TrimAfterStartup() {
  static bool scheduled = false;
  if (scheduled) return;
  scheduled = true;
  g_idle_add_full(
      G_PRIORITY_LOW,
      [](gpointer) -> gboolean {
        malloc_trim(0);
        return G_SOURCE_REMOVE;
      },
      nullptr, nullptr);
}

}  // namespace platform::gtk
