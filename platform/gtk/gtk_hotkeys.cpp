// Global hot keys: passive key grabs on the X root window. A combination that another client has
// grabbed answers BadAccess, which is the registration failure the programs expect.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <algorithm>

#include "gtk/gtk_backend_impl.h"
#include "gtk/gtk_keys.h"
#include "platform/window.h"

namespace platform::gtk {
namespace {

// Caps Lock and Num Lock must not change what the hot key is.
constexpr unsigned kLockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
// Only these bits of a key event's state are compared with a grab's modifiers, so the lock bits
// drop out. For example, Ctrl+Alt pressed with Num Lock on arrives as
// ControlMask|Mod1Mask|Mod2Mask and matches a grab whose xmods are ControlMask|Mod1Mask.
constexpr unsigned kRelevantMods = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;
// The bit in the caller's modifier flags that XModsFor turns into Mod4Mask, alongside MOD_ALT,
// MOD_CONTROL and MOD_SHIFT.
constexpr UINT kModWin = 0x8;

// Any bit other than the four tested here is dropped, so unknown modifier flags neither fail nor
// change the grab.
unsigned XModsFor(UINT modifiers) {
  unsigned m = 0;
  if (modifiers & MOD_ALT) m |= Mod1Mask;
  if (modifiers & MOD_CONTROL) m |= ControlMask;
  if (modifiers & MOD_SHIFT) m |= ShiftMask;
  if (modifiers & kModWin) m |= Mod4Mask;
  return m;
}

// GDK calls this with the backend as `data`. The filter is added without a window, so it sees the
// display's X events before GTK does.
GdkFilterReturn RootFilter(GdkXEvent* xevent, GdkEvent*, gpointer data) {
  return static_cast<GtkBackend*>(data)->OnRootEvent(xevent);
}

}  // namespace

// Returns false when the virtual key has no keysym, the keysym has no keycode on this keyboard,
// this process already holds the combination, or the X server refuses the grab. On success, every
// lock variant of the combination is grabbed.
bool GtkBackend::GrabHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) {
  const unsigned keysym = KeysymForVk(vk);
  if (!keysym) return false;
  GdkDisplay* gd = gdk_display_get_default();
  Display* dpy = GDK_DISPLAY_XDISPLAY(gd);
  const KeyCode keycode = XKeysymToKeycode(dpy, keysym);
  if (!keycode) return false;
  const unsigned xmods = XModsFor(modifiers);
  // Taken inside this process counts as taken: X would let the same client grab it twice.
  for (const HotKey& h : hotKeys_) {
    if (h.keycode == keycode && h.xmods == xmods) return false;
  }
  const Window root = DefaultRootWindow(dpy);
  // X reports grab errors asynchronously. The XSync below waits for the server, so the trap pop
  // sees any BadAccess raised by these four requests.
  gdk_x11_display_error_trap_push(gd);
  for (unsigned lock : kLockVariants) {
    XGrabKey(dpy, keycode, xmods | lock, root, False, GrabModeAsync, GrabModeAsync);
  }
  XSync(dpy, False);
  if (gdk_x11_display_error_trap_pop(gd) != 0) {  // BadAccess: another client holds it
    // Some lock variants may have been grabbed before another failed. All four are released so
    // nothing is left half-held; errors for variants never grabbed are ignored.
    gdk_x11_display_error_trap_push(gd);
    for (unsigned lock : kLockVariants) XUngrabKey(dpy, keycode, xmods | lock, root);
    XSync(dpy, False);
    gdk_x11_display_error_trap_pop_ignored(gd);
    return false;
  }
  // The caller's own modifiers and vk are kept alongside the X values, because OnRootEvent reports
  // them back in WM_HOTKEY.
  hotKeys_.push_back({hwnd, id, modifiers, vk, keycode, xmods});
  // The filter is added once per backend, however many keys are grabbed, and is removed only by
  // ReleaseHotKeys.
  if (!filterInstalled_) {
    gdk_window_add_filter(nullptr, RootFilter, this);
    filterInstalled_ = true;
  }
  return true;
}

// An hwnd/id pair that is not registered is a no-op. X errors from the ungrab are ignored.
void GtkBackend::UngrabHotKey(HWND hwnd, int id) {
  auto it = std::find_if(hotKeys_.begin(), hotKeys_.end(),
                         [&](const HotKey& h) { return h.hwnd == hwnd && h.id == id; });
  if (it == hotKeys_.end()) return;
  // Copied, because erase invalidates the iterator and the X values are still needed afterwards.
  const HotKey gone = *it;
  hotKeys_.erase(it);
  GdkDisplay* gd = gdk_display_get_default();
  Display* dpy = GDK_DISPLAY_XDISPLAY(gd);
  gdk_x11_display_error_trap_push(gd);
  for (unsigned lock : kLockVariants) {
    XUngrabKey(dpy, gone.keycode, gone.xmods | lock, DefaultRootWindow(dpy));
  }
  XSync(dpy, False);
  gdk_x11_display_error_trap_pop_ignored(gd);
}

// Only key presses reported on the root window are considered. The first registered hot key whose
// keycode and masked modifiers match gets WM_HOTKEY posted to its window. That press is then
// removed from GTK's processing, while every other event passes through.
GdkFilterReturn GtkBackend::OnRootEvent(void* xevent) {
  const XEvent* x = static_cast<const XEvent*>(xevent);
  if (x->type != KeyPress || x->xkey.window != x->xkey.root) return GDK_FILTER_CONTINUE;
  const unsigned mods = x->xkey.state & kRelevantMods;
  for (const HotKey& h : hotKeys_) {
    if (h.keycode == x->xkey.keycode && h.xmods == mods) {
      // wParam carries the id; lParam carries the registered modifiers in its low word and the
      // virtual key in its high word.
      platform::PostMessage(h.hwnd, WM_HOTKEY, static_cast<WPARAM>(h.id),
                            MAKELPARAM(static_cast<int>(h.modifiers), static_cast<int>(h.vk)));
      return GDK_FILTER_REMOVE;
    }
  }
  return GDK_FILTER_CONTINUE;
}

}  // namespace platform::gtk

namespace platform::gtk {

// Each UngrabHotKey call erases the front entry, so the loop shrinks the list to empty. Only after
// that is the root filter removed.
void GtkBackend::ReleaseHotKeys() {
  while (!hotKeys_.empty()) UngrabHotKey(hotKeys_.front().hwnd, hotKeys_.front().id);
  if (filterInstalled_) {
    gdk_window_remove_filter(nullptr, RootFilter, this);
    filterInstalled_ = false;
  }
}

}  // namespace platform::gtk
