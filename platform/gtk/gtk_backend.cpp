// The GTK backend's life cycle and main loop: creation, wake-ups from any thread, the loop and
// nested loops, timers.
#include "webview_gtk.h"
#include "platform/gtk_backend.h"
#include "platform/desktop_backend.h"

#include <gdk/gdkx.h>

#include <algorithm>

#include "gtk/gtk_backend_impl.h"
#include "gtk/startup_trace.h"

namespace platform {

std::unique_ptr<Backend> CreateGtkBackend(int* argc, char*** argv) {
  // The layer speaks X11 (hot keys, input shapes): never pick another GDK backend.
  gdk_set_allowed_backends("x11");
  gtk::TraceStartup("main");
  if (!gtk_init_check(argc, argv)) return nullptr;
  if (!GDK_IS_X11_DISPLAY(gdk_display_get_default())) return nullptr;
  auto backend = std::make_unique<gtk::GtkBackend>();
  gtk::InstallBrowserBackend();
  return backend;
}

std::unique_ptr<Backend> CreateDesktopBackend(int* argc, char*** argv) { return CreateGtkBackend(argc, argv); }

namespace gtk {
namespace {

GtkBackend* g_instance = nullptr;

struct TimerData {
  HWND hwnd;
  UINT_PTR id;
};

gboolean OnTimer(gpointer data) {
  auto* t = static_cast<TimerData*>(data);
  FireTimer(t->hwnd, t->id);
  return G_SOURCE_CONTINUE;
}

void FreeTimer(gpointer data) { delete static_cast<TimerData*>(data); }

gboolean OnWakeup(gpointer data) {
  auto* pending = static_cast<std::atomic<bool>*>(data);
  pending->store(false);
  DispatchPending();
  return G_SOURCE_REMOVE;
}

}  // namespace

GtkBackend::GtkBackend() { g_instance = this; }

GtkBackend::~GtkBackend() {
  for (auto& [key, source] : timers_) g_source_remove(source);
  timers_.clear();
  ReleaseHotKeys();
  ReleaseTray();
  while (!windows_.empty()) DestroyWindow(windows_.begin()->first);
  for (auto& [id, cursor] : cursors_) g_object_unref(cursor);
  if (g_instance == this) g_instance = nullptr;
}

GtkBackend* GtkBackend::Instance() { return g_instance; }

NativeWindow* GtkBackend::Find(HWND hwnd) {
  auto it = windows_.find(hwnd);
  return it == windows_.end() ? nullptr : it->second.get();
}

void GtkBackend::Wakeup() {
  // Any thread. One idle source at a time is enough: it drains the whole queue. Never dispatch
  // here directly: a post from the UI thread must not run handlers inside PostMessage.
  if (wakeupPending_.exchange(true)) return;
  g_idle_add_full(G_PRIORITY_DEFAULT, OnWakeup, &wakeupPending_, nullptr);
}

int GtkBackend::RunLoop() {
  if (!quit_) gtk_main();
  quit_ = false;
  return quitCode_;
}

void GtkBackend::QuitLoop(int code) {
  quitCode_ = code;
  quit_ = true;
  if (gtk_main_level() > 0) gtk_main_quit();
}

void GtkBackend::RunNestedLoop(const std::function<bool()>& done) {
  ++nested_;
  while (!quit_ && !done()) gtk_main_iteration_do(TRUE);
  --nested_;
}

void GtkBackend::StartTimer(HWND hwnd, UINT_PTR id, UINT ms) {
  StopTimer(hwnd, id);
  // The platform never fires a timer more often than every 10 ms.
  guint interval = std::max<UINT>(ms, 10);
  timers_[{hwnd, id}] =
      g_timeout_add_full(G_PRIORITY_DEFAULT, interval, OnTimer, new TimerData{hwnd, id}, FreeTimer);
}

void GtkBackend::StopTimer(HWND hwnd, UINT_PTR id) {
  auto it = timers_.find({hwnd, id});
  if (it == timers_.end()) return;
  g_source_remove(it->second);
  timers_.erase(it);
}

void GtkBackend::ForgetTimersOf(HWND hwnd) {
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->first.first == hwnd) {
      g_source_remove(it->second);
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace gtk
}  // namespace platform
