#pragma once
// What the GTK backend exposes to the other GTK pieces of the platform (the browser view).
#include <gtk/gtk.h>

#include "platform/types.h"

namespace platform::gtk {

// The GtkFixed that covers the client area of a window (top-level or child); child widgets such
// as a browser view are put into it at client coordinates. Null for an unknown window.
GtkWidget* ChildLayer(HWND hwnd);

// The GTK top-level window that holds the window (itself for a top-level). Null when unknown.
GtkWindow* ToplevelOf(HWND hwnd);

}  // namespace platform::gtk
