#include "gtk/gtk_icons.h"

#include "platform/resource.h"

namespace platform::gtk {

GdkPixbuf* PixbufFromResource(int id) {
  auto bytes = FindResource(id, L"PNG");
  if (!bytes || bytes->empty()) return nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  GdkPixbuf* pixbuf = nullptr;
  if (gdk_pixbuf_loader_write(loader, bytes->data(), bytes->size(), nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    if (pixbuf) g_object_ref(pixbuf);
  } else {
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
  return pixbuf;
}

}  // namespace platform::gtk
