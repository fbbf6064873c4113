#pragma once
#include <gdk-pixbuf/gdk-pixbuf.h>

namespace platform::gtk {

// Decodes icon resource `id` (PNG bytes, resource type "PNG"); null when missing or undecodable.
// The caller owns the reference.
GdkPixbuf* PixbufFromResource(int id);

}  // namespace platform::gtk
