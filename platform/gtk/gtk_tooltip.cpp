// Tooltips: a small undecorated pop-up with one line of text just below the pointer, kept above
// its owner and destroyed with it.
#include "gtk/gtk_backend_impl.h"
#include "gtk/gtk_host.h"
#include "platform/text.h"

namespace platform::gtk {

// Keeps one pop-up per owner in tooltips_. Hiding destroys it and drops the entry; showing builds
// it on first use, and later calls only change its text and position.
void GtkBackend::ShowTooltip(HWND owner, const std::wstring& text, bool visible) {
  auto it = tooltips_.find(owner);
  GtkWidget* popup = it == tooltips_.end() ? nullptr : it->second;
  if (!visible) {
    if (popup) {
      // The entry goes now: the pop-up must not write into it when it is finalised later.
      g_object_remove_weak_pointer(G_OBJECT(popup), reinterpret_cast<gpointer*>(&it->second));
      gtk_widget_destroy(popup);
    }
    // The entry is erased even when it already holds null, which happens after the top-level's
    // destruction took the pop-up down with it and the weak pointer cleared the slot.
    if (it != tooltips_.end()) tooltips_.erase(it);
    return;
  }
  GtkWindow* top = ToplevelOf(owner);
  // The pop-up is made transient for this top-level, so an owner without one gets no tooltip.
  if (!top) return;
  if (!popup) {
    popup = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_set_type_hint(GTK_WINDOW(popup), GDK_WINDOW_TYPE_HINT_TOOLTIP);
    gtk_window_set_transient_for(GTK_WINDOW(popup), top);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(popup), TRUE);
    GtkWidget* frame = gtk_event_box_new();
    GtkWidget* label = gtk_label_new("");
    gtk_widget_set_margin_start(label, 6);
    gtk_widget_set_margin_end(label, 6);
    gtk_widget_set_margin_top(label, 3);
    gtk_widget_set_margin_bottom(label, 3);
    gtk_container_add(GTK_CONTAINER(frame), label);
    gtk_container_add(GTK_CONTAINER(popup), frame);
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "* { background-color: #ffffe1; color: #000000; }"
                                         "window { border: 1px solid #767676; }", -1, nullptr);
    for (GtkWidget* w : {popup, frame, label}) {
      gtk_style_context_add_provider(gtk_widget_get_style_context(w), GTK_STYLE_PROVIDER(css),
                                     GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    // Each style context keeps its own reference to the provider, so dropping this one leaves the
    // style in place.
    g_object_unref(css);
    // The label is kept on the pop-up so that later calls can reach it directly.
    g_object_set_data(G_OBJECT(popup), "label", label);
    tooltips_[owner] = popup;
    // When the pop-up is finalised, GLib writes null into this slot, so the next show builds a new
    // pop-up instead of using a dead one.
    g_object_add_weak_pointer(G_OBJECT(popup), reinterpret_cast<gpointer*>(&tooltips_[owner]));
  }
  auto* label = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(popup), "label"));
  gtk_label_set_text(GTK_LABEL(label), WideToUtf8(text).c_str());
  POINT p = CursorPos();
  // The pop-up goes 4 pixels right of and 20 below the pointer: with the pointer at 100, 200 it
  // goes to 104, 220.
  gtk_window_move(GTK_WINDOW(popup), p.x + 4, p.y + 20);
  gtk_widget_show_all(popup);
}

}  // namespace platform::gtk
