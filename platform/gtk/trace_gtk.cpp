// Milestones through the start-up trace; a window's map milestone is written by its map handler.
#include "platform/trace.h"

#include "gtk/gtk_backend_impl.h"
#include "gtk/startup_trace.h"

namespace platform {

void TraceMilestone(const char* milestone) { gtk::TraceStartup(milestone); }

void TraceMilestoneOnMap(HWND hwnd, const char* milestone) {
  gtk::GtkBackend* b = gtk::GtkBackend::Instance();
  if (gtk::NativeWindow* w = b ? b->Find(hwnd) : nullptr) w->mapMilestone = milestone;
}

}  // namespace platform
