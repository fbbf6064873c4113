// The notification-area icon: a GtkStatusIcon per (window, id). Double clicks and right-button
// presses come back as the icon's callback message, posted to its window.
#include "gtk/gtk_backend_impl.h"
#include "gtk/gtk_icons.h"
#include "platform/text.h"
#include "platform/window.h"

// GtkStatusIcon is deprecated in GTK 3 but is still how an X11 tray (XEmbed) icon is made.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace platform::gtk {

namespace {

// An event with the same time and type as the last one seen is taken as a repeat and swallowed.
// Returning TRUE ends GTK's handling of the press either way.
gboolean OnTrayPress(GtkStatusIcon*, GdkEventButton* e, gpointer data) {
  auto* entry = static_cast<TrayEntry*>(data);
  if (e->time == entry->lastTime && e->type == entry->lastType) return TRUE;
  entry->lastTime = e->time;
  entry->lastType = e->type;
  // The repeat filter is updated before this check, so it tracks presses even on icons that post
  // nothing.
  if (!(entry->data.uFlags & NIF_MESSAGE)) return TRUE;
  UINT mouse = 0;
  // GDK sends a single press before a double press, so a double click posts WM_LBUTTONDOWN and
  // then WM_LBUTTONDBLCLK. Other buttons and triple presses post nothing.
  if (e->button == 1 && e->type == GDK_2BUTTON_PRESS) mouse = WM_LBUTTONDBLCLK;
  else if (e->button == 1 && e->type == GDK_BUTTON_PRESS) mouse = WM_LBUTTONDOWN;
  else if (e->button == 3 && e->type == GDK_BUTTON_PRESS) mouse = WM_RBUTTONDOWN;
  if (mouse) {
    // wParam carries the icon's id and lParam the mouse message, so one window can tell its icons
    // apart.
    platform::PostMessage(entry->data.hWnd, entry->data.uCallbackMessage, entry->data.uID, mouse);
  }
  return TRUE;
}

gboolean OnTrayRelease(GtkStatusIcon*, GdkEventButton* e, gpointer data) {
  auto* entry = static_cast<TrayEntry*>(data);
  // Releases have no repeat filter; only buttons 1 and 3 post a message.
  if (!(entry->data.uFlags & NIF_MESSAGE) || e->type != GDK_BUTTON_RELEASE) return TRUE;
  UINT mouse = e->button == 1 ? WM_LBUTTONUP : e->button == 3 ? WM_RBUTTONUP : 0;
  if (mouse) {
    platform::PostMessage(entry->data.hWnd, entry->data.uCallbackMessage, entry->data.uID, mouse);
  }
  return TRUE;
}

// Only the fields named in uFlags are copied. The flags are ORed in, so NIF_MESSAGE stays on once
// any call has set it.
void Apply(TrayEntry& entry, const NOTIFYICONDATA& data) {
  if (data.uFlags & NIF_ICON) {
    // If no pixbuf comes from the resource, the shown image stays as it was, but hIcon is still
    // recorded.
    if (GdkPixbuf* pixbuf = PixbufFromResource(data.hIcon)) {
      gtk_status_icon_set_from_pixbuf(entry.icon, pixbuf);
      g_object_unref(pixbuf);
    }
    entry.data.hIcon = data.hIcon;
  }
  if (data.uFlags & NIF_TIP) {
    gtk_status_icon_set_tooltip_text(entry.icon, WideToUtf8(data.szTip).c_str());
    gtk_status_icon_set_title(entry.icon, WideToUtf8(data.szTip).c_str());
    entry.data.szTip = data.szTip;
  }
  if (data.uFlags & NIF_MESSAGE) entry.data.uCallbackMessage = data.uCallbackMessage;
  entry.data.uFlags |= data.uFlags;
}

// The handlers are disconnected before the entry is freed, because each caller drops the entry
// right after this call and the callbacks hold a raw pointer to it.
void Remove(TrayEntry& entry) {
  gtk_status_icon_set_visible(entry.icon, FALSE);
  g_signal_handlers_disconnect_by_data(entry.icon, &entry);
  g_object_unref(entry.icon);
  entry.icon = nullptr;
}

}  // namespace

// Icons are keyed by window and id. Adding an existing key, modifying or deleting an unknown one,
// or any other message returns false and changes nothing.
bool GtkBackend::TrayIcon(DWORD message, const NOTIFYICONDATA& data) {
  const auto key = std::make_pair(data.hWnd, data.uID);
  auto it = tray_.find(key);
  switch (message) {
    case NIM_ADD: {
      if (it != tray_.end()) return false;
      auto entry = std::make_unique<TrayEntry>();
      entry->data.hWnd = data.hWnd;
      entry->data.uID = data.uID;
      entry->icon = gtk_status_icon_new();
      Apply(*entry, data);
      // The raw pointer stays valid after the move into tray_, because moving the unique_ptr does
      // not move the entry itself.
      g_signal_connect(entry->icon, "button-press-event", G_CALLBACK(OnTrayPress), entry.get());
      g_signal_connect(entry->icon, "button-release-event", G_CALLBACK(OnTrayRelease), entry.get());
      gtk_status_icon_set_visible(entry->icon, TRUE);
      tray_[key] = std::move(entry);
      return true;
    }
    case NIM_MODIFY:
      if (it == tray_.end()) return false;
      Apply(*it->second, data);
      return true;
    case NIM_DELETE:
      if (it == tray_.end()) return false;
      Remove(*it->second);
      tray_.erase(it);
      return true;
    default:
      return false;
  }
}

// OnFrameDestroyed calls this, so every icon of a destroyed window goes with it; erase hands back
// the next element to keep the walk going.
void GtkBackend::ForgetTrayOf(HWND hwnd) {
  for (auto it = tray_.begin(); it != tray_.end();) {
    if (it->first.first == hwnd) {
      Remove(*it->second);
      it = tray_.erase(it);
    } else {
      ++it;
    }
  }
}

void GtkBackend::ReleaseTray() {
  for (auto& [key, entry] : tray_) Remove(*entry);
  tray_.clear();
}

}  // namespace platform::gtk
