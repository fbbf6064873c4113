// Pop-up menus: a GtkMenu at a screen point. Like the platform's, the call returns when the menu
// has closed; a chosen item's command is posted to the owner as WM_COMMAND.
#include "gtk/gtk_backend_impl.h"
#include "platform/text.h"
#include "platform/window.h"

namespace platform::gtk {
namespace {

struct MenuRun {
  HWND owner = nullptr;
  bool closed = false;
};

// "&x" marks the mnemonic, "&&" is a literal ampersand; GTK writes "_x" and "__".
std::string MnemonicLabel(const std::wstring& text) {
  std::wstring out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (c == L'&' && i + 1 < text.size()) {
      ++i;
      if (text[i] == L'&') out += L'&';
      else out += std::wstring{L'_', text[i]};
    } else if (c == L'_') {
      out += L"__";
    } else {
      out += c;
    }
  }
  return WideToUtf8(out);
}

void OnItemActivate(GtkMenuItem* item, gpointer data) {
  auto* run = static_cast<MenuRun*>(data);
  UINT id = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), "platform-command"));
  platform::PostMessage(run->owner, WM_COMMAND, id, 0);
}

void OnMenuHidden(GtkWidget*, gpointer data) { static_cast<MenuRun*>(data)->closed = true; }

GtkWidget* BuildMenu(const MenuItem& menu, MenuRun* run) {
  GtkWidget* shell = gtk_menu_new();
  for (const MenuItem& item : menu.items) {
    GtkWidget* entry;
    if (item.id == 0 && item.items.empty() && item.text.empty()) {
      entry = gtk_separator_menu_item_new();
    } else {
      entry = gtk_menu_item_new_with_mnemonic(MnemonicLabel(item.text).c_str());
      if (!item.items.empty()) {
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(entry), BuildMenu(item, run));
      } else {
        g_object_set_data(G_OBJECT(entry), "platform-command", GUINT_TO_POINTER(item.id));
        g_signal_connect(entry, "activate", G_CALLBACK(OnItemActivate), run);
      }
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(shell), entry);
  }
  gtk_widget_show_all(shell);
  return shell;
}

}  // namespace

void GtkBackend::PopupMenu(HWND owner, const MenuItem& menu, POINT screen) {
  if (menu.items.empty()) return;
  MenuRun run{owner, false};
  GtkWidget* shell = BuildMenu(menu, &run);
  g_object_ref_sink(shell);
  g_signal_connect(shell, "hide", G_CALLBACK(OnMenuHidden), &run);
  GdkRectangle at{screen.x, screen.y, 1, 1};
  GdkWindow* root = gdk_get_default_root_window();
  // The menu takes the pointer and keyboard with the event that opened it; menus opened from a
  // posted message have none, so one is made for the pointer.
  GdkEvent* trigger = gtk_get_current_event();
  if (!trigger) {
    trigger = gdk_event_new(GDK_BUTTON_PRESS);
    trigger->button.window = GDK_WINDOW(g_object_ref(root));
    trigger->button.time = GDK_CURRENT_TIME;
    trigger->button.button = 3;
    trigger->button.x_root = screen.x;
    trigger->button.y_root = screen.y;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(root));
    gdk_event_set_device(trigger, gdk_seat_get_pointer(seat));
  }
  gtk_menu_popup_at_rect(GTK_MENU(shell), root, &at, GDK_GRAVITY_NORTH_WEST,
                         GDK_GRAVITY_NORTH_WEST, trigger);
  // A menu that cannot take the pointer does not open. Right after the click on the tray icon
  // (whose button may still be held) or a window coming forward, the grab can be refused for a
  // moment, longer on a busy machine: the menu is asked again, 20 ms apart, for up to a second.
  // The desktop's events go on meanwhile.
  for (int attempt = 0; attempt < 50 && !gtk_widget_get_visible(shell); ++attempt) {
    g_usleep(20000);
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    gtk_menu_popup_at_rect(GTK_MENU(shell), root, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
  }
  gdk_event_free(trigger);
  if (!gtk_widget_get_visible(shell)) run.closed = true;
  while (!run.closed) gtk_main_iteration_do(TRUE);
  g_signal_handlers_disconnect_by_data(shell, &run);
  gtk_widget_destroy(shell);
  g_object_unref(shell);
}

}  // namespace platform::gtk
