// The pointer, the keyboard state and the screen: cursor shapes, pointer position, keys held,
// primary monitor and its work area.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include "gtk/gtk_backend_impl.h"
#include "gtk/gtk_keys.h"

namespace platform::gtk {
namespace {

// Maps a cursor id to a cursor name for gdk_cursor_new_from_name; any id not listed gets
// "default".
const char* CursorName(int id) {
  switch (id) {
    case IDC_HAND: return "pointer";
    case IDC_SIZENS: return "ns-resize";
    case IDC_SIZEWE: return "ew-resize";
    case IDC_SIZENWSE: return "nwse-resize";
    case IDC_SIZENESW: return "nesw-resize";
    default: return "default";
  }
}

// Falls back to the first monitor when none is marked primary. Null only when there are no
// monitors, in which case the callers below return an empty SIZE or RECT.
GdkMonitor* PrimaryGdkMonitor() {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* m = gdk_display_get_primary_monitor(display);
  if (!m && gdk_display_get_n_monitors(display) > 0) m = gdk_display_get_monitor(display, 0);
  return m;
}

constexpr int kVkLButton = 0x01;
constexpr int kVkRButton = 0x02;

}  // namespace

// The cursor is applied to the window that last had pointer motion or a button event. Nothing
// happens if that window is gone or has no GdkWindow yet.
void GtkBackend::SetCursor(int cursorId) {
  NativeWindow* w = Find(pointerWindow_);
  if (!w) return;
  GdkWindow* gw = gtk_widget_get_window(w->frame);
  if (!gw) return;
  // A reference into the map. The first use of an id inserts a null entry, which is then filled
  // with a newly created cursor, and later calls reuse it.
  GdkCursor*& cursor = cursors_[cursorId];
  if (!cursor) cursor = gdk_cursor_new_from_name(gdk_window_get_display(gw), CursorName(cursorId));
  gdk_window_set_cursor(gw, cursor);
}

// Screen coordinates of the default seat's pointer; (0, 0) when there is no seat or no pointer.
POINT GtkBackend::CursorPos() {
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  gint x = 0, y = 0;
  if (GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr) {
    gdk_device_get_position(pointer, nullptr, &x, &y);
  }
  return POINT{x, y};
}

// Full size of the primary monitor, without subtracting panels; WorkArea gives the usable part.
SIZE GtkBackend::ScreenSize() {
  GdkMonitor* m = PrimaryGdkMonitor();
  if (!m) return SIZE{};
  GdkRectangle g;
  gdk_monitor_get_geometry(m, &g);
  return SIZE{g.width, g.height};
}

RECT GtkBackend::PrimaryMonitor() {
  GdkMonitor* m = PrimaryGdkMonitor();
  if (!m) return RECT{};
  GdkRectangle g;
  gdk_monitor_get_geometry(m, &g);
  return RECT{g.x, g.y, g.x + g.width, g.y + g.height};
}

RECT GtkBackend::WorkArea() {
  GdkMonitor* m = PrimaryGdkMonitor();
  if (!m) return RECT{};
  GdkRectangle a;
  gdk_monitor_get_workarea(m, &a);
  return RECT{a.x, a.y, a.x + a.width, a.y + a.height};
}

// Queries the X server for the state right now, not the state at the event being handled. The left
// and right mouse buttons come from the pointer mask, and every other key comes from the keymap
// bits.
bool GtkBackend::KeyDown(int vk) {
  Display* dpy = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  if (vk == kVkLButton || vk == kVkRButton) {
    Window root, child;
    int rx, ry, wx, wy;
    unsigned mask = 0;
    XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &rx, &ry, &wx, &wy, &mask);
    return (mask & (vk == kVkLButton ? Button1Mask : Button3Mask)) != 0;
  }
  // XQueryKeymap returns 256 bits, one per keycode. For example, keycode 50 is bit 2 of byte 6.
  char keys[32];
  XQueryKeymap(dpy, keys);
  auto held = [&](unsigned keysym) {
    KeyCode kc = XKeysymToKeycode(dpy, keysym);
    return kc && (keys[kc / 8] & (1 << (kc % 8)));
  };
  // The generic modifier keys are down when either side is.
  switch (vk) {
    case VK_SHIFT: return held(GDK_KEY_Shift_L) || held(GDK_KEY_Shift_R);
    case VK_CONTROL: return held(GDK_KEY_Control_L) || held(GDK_KEY_Control_R);
    case VK_MENU: return held(GDK_KEY_Alt_L) || held(GDK_KEY_Alt_R);
    default: {
      // Other codes use the first keysym KeysymForVk gives. So 0x0D tests only the Return key and
      // not keypad Enter, and a code with no keysym answers false.
      unsigned keysym = KeysymForVk(static_cast<UINT>(vk));
      return keysym && held(keysym);
    }
  }
}

}  // namespace platform::gtk
