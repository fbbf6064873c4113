/*
 * Defers callbacks, keyed by increasing tickets, until a window is first mapped. One GLib source
 * drains them all. Before any map, that source is a timeout of kGraceMs. NoteWindowMapped replaces
 * it with a low-priority idle, so the wait ends early. Once a window has been mapped, later
 * callbacks also wait only for an idle.
 */
#include "gtk/first_map.h"

#include <glib.h>

#include <map>

namespace platform::gtk {
namespace {

constexpr guint kGraceMs = 150;

bool g_mapped = false;
unsigned g_nextTicket = 1;
std::map<unsigned, std::function<void()>> g_waiting;
guint g_source = 0;

// The source id is cleared and the map moved out first. Work that calls AfterFirstMap then lands
// in a fresh map with a new source instead of being lost or run twice. Callbacks run in ticket
// order.
gboolean RunWaiting(gpointer) {
  g_source = 0;
  auto waiting = std::move(g_waiting);
  g_waiting.clear();
  for (auto& [ticket, work] : waiting) work();
  return G_SOURCE_REMOVE;
}

void Schedule() {
  // Any pending source is removed before a new one is made, so at most one exists.
  if (g_source) g_source_remove(g_source);
  g_source = g_mapped ? g_idle_add_full(G_PRIORITY_LOW, RunWaiting, nullptr, nullptr)
                      : g_timeout_add(kGraceMs, RunWaiting, nullptr);
}

}  // namespace

void NoteWindowMapped() {
  if (g_mapped) return;
  g_mapped = true;
  if (!g_waiting.empty()) Schedule();
}

bool AnyWindowMapped() { return g_mapped; }

unsigned AfterFirstMap(std::function<void()> work) {
  unsigned ticket = g_nextTicket++;
  g_waiting.emplace(ticket, std::move(work));
  // A new ticket joins a pending source rather than restarting the grace timer.
  if (!g_source) Schedule();
  return ticket;
}

// An unknown ticket is ignored. Cancelling the last waiting call also drops the source.
void CancelAfterFirstMap(unsigned ticket) {
  g_waiting.erase(ticket);
  if (g_waiting.empty() && g_source) {
    g_source_remove(g_source);
    g_source = 0;
  }
}

}  // namespace platform::gtk
