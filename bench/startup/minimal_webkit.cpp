// The smallest GTK + WebKitGTK program that does what the client's start does on screen: a
// 1060 x 662 window with a 550 x 354 web view at (255, 211) loading one page. It writes the same
// start-up milestones as the client ("mapped", "loaded" with CLOCK_MONOTONIC nanoseconds).
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <ctime>

namespace {

void Milestone(const char* name) {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  std::fprintf(stderr, "%s %lld\n", name, static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
  std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: minimal_webkit URL\n");
    return 2;
  }
  g_setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", FALSE);
  gtk_init(&argc, &argv);
  GtkWidget* win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(win), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(win), 1060, 662);
  gtk_window_set_position(GTK_WINDOW(win), GTK_WIN_POS_CENTER);
  GtkWidget* fixed = gtk_fixed_new();
  gtk_container_add(GTK_CONTAINER(win), fixed);
  GtkWidget* view = webkit_web_view_new();
  gtk_widget_set_size_request(view, 550, 354);
  gtk_fixed_put(GTK_FIXED(fixed), view, 255, 211);
  static bool mapped = false, loaded = false;
  g_signal_connect(win, "map-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) -> gboolean {
                     if (!mapped) Milestone("mapped");
                     mapped = true;
                     return FALSE;
                   }), nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer) {
                     if (e == WEBKIT_LOAD_FINISHED && !loaded) Milestone("loaded");
                     if (e == WEBKIT_LOAD_FINISHED) loaded = true;
                   }), nullptr);
  g_signal_connect(win, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
  gtk_widget_show_all(win);
  gtk_main();
  return 0;
}
