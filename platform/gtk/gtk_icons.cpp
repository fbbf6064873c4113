#include "gtk/gtk_icons.h"

#include <map>

#include "platform/resource.h"

namespace platform::gtk {

// Each icon is decoded once (the window icon and the tray icon share one), by the PNG loader
// named outright rather than found by sniffing the data's type.
GdkPixbuf* PixbufFromResource(int id) {
  static std::map<int, GdkPixbuf*> decoded;
  if (auto it = decoded.find(id); it != decoded.end()) return it->second ? GDK_PIXBUF(g_object_ref(it->second)) : nullptr;
  auto bytes = FindResource(id, L"PNG");
  if (!bytes || bytes->empty()) return nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (!loader) loader = gdk_pixbuf_loader_new();
  GdkPixbuf* pixbuf = nullptr;
  if (gdk_pixbuf_loader_write(loader, bytes->data(), bytes->size(), nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    if (pixbuf) g_object_ref(pixbuf);
  } else {
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
  if (pixbuf) decoded[id] = GDK_PIXBUF(g_object_ref(pixbuf));
  return pixbuf;
}

}  // namespace platform::gtk
