// The smallest GTK + WebKitGTK program that does what the client's start does on screen: a
// 1060 x 662 window with a 550 x 354 web view at (255, 211) loading one page. It writes the same
// start-up milestones as the client ("mapped", "loaded" with CLOCK_MONOTONIC nanoseconds).
//
//   minimal_webkit URL [GAME_URL]
//
// With GAME_URL it also does what the client does when the game is opened: once the first page
// has loaded ("game-request") it opens a second, undecorated top-level over the screen's work area
// (where the client's game window opens, maximised) with a web view inside a 2-pixel border below
// a 40-pixel caption, loading GAME_URL ("game-mapped" when that window is first mapped,
// "game-loaded" when its first document has loaded).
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

// Writes `mapped` when `win` is first mapped and `loaded` when `view` first finishes a load.
// `state` lives as long as the program.
struct Milestones {
  const char* mapped;
  const char* loaded;
  bool mappedSeen = false;
  bool loadedSeen = false;
  void (*afterLoad)() = nullptr;
};

void Watch(GtkWidget* win, GtkWidget* view, Milestones* state) {
  g_signal_connect(win, "map-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
                     auto* s = static_cast<Milestones*>(data);
                     if (!s->mappedSeen) Milestone(s->mapped);
                     s->mappedSeen = true;
                     return FALSE;
                   }), state);
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer data) {
                     auto* s = static_cast<Milestones*>(data);
                     if (e != WEBKIT_LOAD_FINISHED || s->loadedSeen) return;
                     s->loadedSeen = true;
                     Milestone(s->loaded);
                     if (s->afterLoad) s->afterLoad();
                   }), state);
}

const char* g_gameUrl = nullptr;

void OpenGameWindow() {
  Milestone("game-request");
  GdkRectangle work{};
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  gdk_monitor_get_workarea(monitor ? monitor : gdk_display_get_monitor(display, 0), &work);
  const int width = work.width, height = work.height;
  GtkWidget* win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(win), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(win), width, height);
  gtk_window_move(GTK_WINDOW(win), work.x, work.y);
  GtkWidget* fixed = gtk_fixed_new();
  gtk_container_add(GTK_CONTAINER(win), fixed);
  GtkWidget* view = webkit_web_view_new();
  gtk_widget_set_size_request(view, width - 4, height - 42);
  gtk_fixed_put(GTK_FIXED(fixed), view, 2, 40);
  static Milestones game{"game-mapped", "game-loaded"};
  Watch(win, view, &game);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), g_gameUrl);
  gtk_widget_show_all(win);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: minimal_webkit URL [GAME_URL]\n");
    return 2;
  }
  g_setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", FALSE);
  gtk_init(&argc, &argv);
  g_gameUrl = argc > 2 ? argv[2] : nullptr;
  GtkWidget* win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(win), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(win), 1060, 662);
  gtk_window_set_position(GTK_WINDOW(win), GTK_WIN_POS_CENTER);
  GtkWidget* fixed = gtk_fixed_new();
  gtk_container_add(GTK_CONTAINER(win), fixed);
  GtkWidget* view = webkit_web_view_new();
  gtk_widget_set_size_request(view, 550, 354);
  gtk_fixed_put(GTK_FIXED(fixed), view, 255, 211);
  static Milestones first{"mapped", "loaded"};
  if (g_gameUrl) first.afterLoad = OpenGameWindow;
  Watch(win, view, &first);
  g_signal_connect(win, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
  gtk_widget_show_all(win);
  gtk_main();
  return 0;
}
