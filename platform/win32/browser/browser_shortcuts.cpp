// The browser's own shortcuts, kept from pages.
#include "win32/browser/browser_shortcuts.h"

namespace platform::win32 {

namespace {

// Virtual-key codes (the system's values).
constexpr unsigned kLeft = 0x25, kRight = 0x27, kHome = 0x24;
constexpr unsigned kF3 = 0x72, kF5 = 0x74;
constexpr unsigned kBrowserBack = 0xA6, kBrowserHome = 0xAC;  // and the five keys between

}  // namespace

bool IsBrowserShortcut(const KeyChord& c) {
  // The keyboard's own browser keys: back, forward, refresh, stop, search, favourites, home.
  if (c.vk >= kBrowserBack && c.vk <= kBrowserHome) return true;
  // Reload (with any modifier: Ctrl+F5 and Shift+F5 reload too) and find next.
  if (c.vk == kF5 || c.vk == kF3) return true;
  // Alt with Left, Right or Home: back, forward, the home page. Ctrl+Alt is AltGr on many
  // keyboards, which types characters: never a shortcut.
  if (c.alt && !c.ctrl) return c.vk == kLeft || c.vk == kRight || c.vk == kHome;
  if (!c.ctrl || c.alt) return false;
  switch (c.vk) {
    case 'R':  // reload
    case 'P':  // print
    case 'F':  // find
    case 'O':  // open a file or an address
    case 'L':  // open an address
    case 'N':  // a new window
      return true;
    default:
      return false;
  }
}

}  // namespace platform::win32
