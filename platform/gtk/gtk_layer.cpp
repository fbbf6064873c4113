/*
 * Registers a private GtkFixed subclass whose every size request reports zero, so a window holding
 * it never grows to fit the children placed inside. NewChildLayer creates the instances.
 */
#include "gtk/gtk_layer.h"

namespace {

struct ChildLayer {
  GtkFixed parent;
};
struct ChildLayerClass {
  GtkFixedClass parent_class;
};

// Also defines child_layer_get_type, which registers the type the first time it is called.
G_DEFINE_TYPE(ChildLayer, child_layer, GTK_TYPE_FIXED)

void NoSize(GtkWidget*, gint* minimum, gint* natural) { *minimum = *natural = 0; }

void NoSizeFor(GtkWidget*, gint, gint* minimum, gint* natural) { *minimum = *natural = 0; }

// All four preferred-size hooks are replaced, for both plain and height-for-width requests, so
// none of GtkFixed's child-based sizes can get through.
void child_layer_class_init(ChildLayerClass* klass) {
  GtkWidgetClass* widget = GTK_WIDGET_CLASS(klass);
  widget->get_preferred_width = NoSize;
  widget->get_preferred_height = NoSize;
  widget->get_preferred_width_for_height = NoSizeFor;
  widget->get_preferred_height_for_width = NoSizeFor;
}

void child_layer_init(ChildLayer*) {}

}  // namespace

namespace platform::gtk {

GtkWidget* NewChildLayer() { return GTK_WIDGET(g_object_new(child_layer_get_type(), nullptr)); }

}  // namespace platform::gtk
