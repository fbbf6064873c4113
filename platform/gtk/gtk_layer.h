#pragma once
#include <gtk/gtk.h>

namespace platform::gtk {

// A GtkFixed that asks for no size of its own: a window's size is whatever MoveWindow says, never
// the extent of the child widgets put into it (children outside the window are clipped).
GtkWidget* NewChildLayer();

}  // namespace platform::gtk
