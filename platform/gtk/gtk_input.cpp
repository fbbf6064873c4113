// Pointer and keyboard input from GTK turned into window messages, and the window manager's
// moves and state changes turned into notifications for the window core.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gtk/gtk_backend_impl.h"
#include "gtk/gtk_keys.h"

namespace platform::gtk {
namespace {

constexpr WPARAM kMkRButton = 0x2;
constexpr WPARAM kMkShift = 0x4;
constexpr WPARAM kMkControl = 0x8;

WPARAM MouseFlags(guint state) {
  WPARAM flags = 0;
  if (state & GDK_BUTTON1_MASK) flags |= MK_LBUTTON;
  if (state & GDK_BUTTON3_MASK) flags |= kMkRButton;
  if (state & GDK_SHIFT_MASK) flags |= kMkShift;
  if (state & GDK_CONTROL_MASK) flags |= kMkControl;
  return flags;
}

guint ButtonMask(guint button) {
  switch (button) {
    case 1: return GDK_BUTTON1_MASK;
    case 2: return GDK_BUTTON2_MASK;
    case 3: return GDK_BUTTON3_MASK;
    default: return 0;
  }
}

void DoubleClickLimits(GtkWidget* widget, int* timeMs, int* distance) {
  GtkSettings* settings = gtk_widget_get_settings(widget);
  g_object_get(settings, "gtk-double-click-time", timeMs, "gtk-double-click-distance", distance,
               nullptr);
}

}  // namespace

POINT GtkBackend::ClientPoint(NativeWindow& w, double rootX, double rootY) {
  gint ox = 0, oy = 0;
  if (GdkWindow* gw = gtk_widget_get_window(w.frame)) gdk_window_get_origin(gw, &ox, &oy);
  return POINT{static_cast<LONG>(std::floor(rootX)) - ox, static_cast<LONG>(std::floor(rootY)) - oy};
}

void GtkBackend::OnButton(NativeWindow& w, GdkEventButton* e) {
  // GDK's own double-click events are not used: a double click is recognised here the way the
  // platform does (the second press itself becomes the double-click message, a third press is a
  // plain press again).
  if (e->type == GDK_2BUTTON_PRESS || e->type == GDK_3BUTTON_PRESS) return;
  if (e->button != 1 && e->button != 3) return;
  // One X press is one message, even if GTK hands the same event over twice.
  if (e->time == lastEventTime_ && e->type == lastEventType_ && e->button == lastButton_ &&
      lastButtonWindow_ == w.hwnd) {
    return;
  }
  lastEventTime_ = e->time;
  lastEventType_ = e->type;
  lastButton_ = e->button;
  lastButtonWindow_ = w.hwnd;

  if (e->button == 1) button1Down_ = e->type == GDK_BUTTON_PRESS;
  if (childDrag_.hwnd) {
    // A child's move drag takes the pointer until the left button is released: the release is
    // the drag's, not a click.
    const bool ends = e->button == 1 && e->type == GDK_BUTTON_RELEASE;
    if (ends) MoveDraggedChild(e->x_root, e->y_root);
    childDrag_ = {};
    if (ends) return;
  }
  const HWND hwnd = w.hwnd;
  pointerWindow_ = hwnd;
  const POINT pt = ClientPoint(w, e->x_root, e->y_root);
  UINT msg = 0;
  WPARAM flags = 0;
  if (e->type == GDK_BUTTON_PRESS) {
    int dblTime = 400, dblDistance = 5;
    DoubleClickLimits(w.frame, &dblTime, &dblDistance);
    const bool isDouble = lastPress_.hwnd == hwnd && lastPress_.button == e->button &&
                          !lastPress_.wasDouble &&
                          e->time - lastPress_.time <= static_cast<guint32>(dblTime) &&
                          std::abs(e->x_root - lastPress_.rootX) <= dblDistance &&
                          std::abs(e->y_root - lastPress_.rootY) <= dblDistance;
    lastPress_ = {hwnd, e->button, e->x_root, e->y_root, e->time, isDouble};
    if (e->button == 1) msg = isDouble ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    else msg = WM_RBUTTONDOWN;
    flags = MouseFlags(e->state | ButtonMask(e->button));
  } else if (e->type == GDK_BUTTON_RELEASE) {
    msg = e->button == 1 ? WM_LBUTTONUP : WM_RBUTTONUP;
    flags = MouseFlags(e->state & ~ButtonMask(e->button));
  } else {
    return;
  }
  DeliverInput(hwnd, msg, flags, MAKELPARAM(pt.x, pt.y));  // may destroy the window
}

void GtkBackend::OnMotion(NativeWindow& w, GdkEventMotion* e) {
  if (childDrag_.hwnd) {
    if (e->state & GDK_BUTTON1_MASK) {
      MoveDraggedChild(e->x_root, e->y_root);
      return;
    }
    childDrag_ = {};  // the release went elsewhere
  }
  const HWND hwnd = w.hwnd;
  pointerWindow_ = hwnd;
  const POINT pt = ClientPoint(w, e->x_root, e->y_root);
  DeliverInput(hwnd, WM_MOUSEMOVE, MouseFlags(e->state), MAKELPARAM(pt.x, pt.y));
}

void GtkBackend::OnLeave(NativeWindow& w, GdkEventCrossing* e) {
  if (e->mode != GDK_CROSSING_NORMAL) return;  // grabs and ungrabs are not the pointer leaving
  DeliverInput(w.hwnd, WM_MOUSELEAVE, 0, 0);
}

bool GtkBackend::OnKey(NativeWindow& w, GdkEventKey* e) {
  // The key as it is without Shift (Shift+1 is still the key '1').
  guint keyval = e->keyval;
  gdk_keymap_translate_keyboard_state(gdk_keymap_get_for_display(gdk_window_get_display(e->window)),
                                      e->hardware_keycode, static_cast<GdkModifierType>(0), e->group,
                                      &keyval, nullptr, nullptr, nullptr);
  UINT vk = VkForKeysym(keyval);
  if (!vk) vk = VkForKeysym(e->keyval);
  if (!vk) return false;
  const bool press = e->type == GDK_KEY_PRESS;
  // WebKit hands a key its page did not use back to the top level: the window has had it.
  if (returnedKeys_.Returned(press, e->time, e->hardware_keycode)) return false;
  const bool alt = (e->state & GDK_MOD1_MASK) != 0;
  const bool ctrl = (e->state & GDK_CONTROL_MASK) != 0;
  // As on the platform: Alt combinations (without Ctrl), the Alt key itself and F10 are
  // "system" keys.
  const bool sys = vk == VK_MENU || vk == VK_F10 || (alt && !ctrl);
  auto down = std::find(keysDown_.begin(), keysDown_.end(), e->hardware_keycode);
  const bool wasDown = down != keysDown_.end();
  if (press && !wasDown) keysDown_.push_back(e->hardware_keycode);
  if (!press && wasDown) keysDown_.erase(down);

  std::uint32_t flags = 1u | ((static_cast<std::uint32_t>(e->hardware_keycode - 8) & 0xFF) << 16);
  if (alt) flags |= 1u << 29;
  if (wasDown || !press) flags |= 1u << 30;
  if (!press) flags |= 1u << 31;
  UINT msg = press ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  const bool kept = DeliverInput(FocusedWindowIn(w), msg, vk, static_cast<LPARAM>(flags));
  // A key whose press the window kept stays away from the browser view for its release too.
  auto held = std::find(keptKeys_.begin(), keptKeys_.end(), e->hardware_keycode);
  if (press) {
    if (kept && held == keptKeys_.end()) keptKeys_.push_back(e->hardware_keycode);
    if (!kept && held != keptKeys_.end()) keptKeys_.erase(held);
    return kept;
  }
  if (held != keptKeys_.end()) {
    keptKeys_.erase(held);
    return true;
  }
  return kept;
}

void GtkBackend::OnConfigure(NativeWindow& w) {
  GdkWindow* gw = gtk_widget_get_window(w.frame);
  if (!gw || w.parent) return;
  gint x = 0, y = 0;
  gdk_window_get_origin(gw, &x, &y);
  const RECT r{x, y, x + gdk_window_get_width(gw), y + gdk_window_get_height(gw)};
  if (r == w.rect) return;
  w.rect = r;
  NotifyMoved(w.hwnd, r);
}

void GtkBackend::OnWindowState(NativeWindow& w, GdkEventWindowState* e) {
  if (!w.shown || w.parent) return;  // a hidden window keeps the state it was hidden with
  if (e->new_window_state & GDK_WINDOW_STATE_WITHDRAWN) return;
  const bool minimized = (e->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  const bool maximized = (e->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  if (minimized == w.minimized && maximized == w.maximized) return;
  w.minimized = minimized;
  w.maximized = maximized;
  NotifyShown(w.hwnd, ShownState{minimized, maximized});
}

}  // namespace platform::gtk
