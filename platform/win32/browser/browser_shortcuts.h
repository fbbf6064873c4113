#pragma once
// The browser's own shortcuts that a page inside our windows must not get: going back, forward,
// home or reloading, printing, finding, opening an address or a file, and opening a new window.
// Typing, Tab, Enter, the clipboard keys and the arrows stay with the page. The control's site
// answers its TranslateAccelerator question with this. Plain logic.

namespace platform::win32 {

struct KeyChord {
  unsigned vk = 0;  // the virtual-key code of the key pressed
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
};

// True when the chord is one of the browser's shortcuts above: the site keeps it from the control.
bool IsBrowserShortcut(const KeyChord& chord);

}  // namespace platform::win32
