// The hot-key control's handling of key presses.
#include "platform/hotkey_entry.h"

namespace platform {

// A value whose key has no name clears the combination; otherwise only the Shift, Control, Alt and
// extended flags are kept.
void HotKeyEntry::Set(WORD value) {
  const UINT vk = HotKeyVk(value);
  if (VirtualKeyName(vk).empty()) {
    vk_ = 0;
    flags_ = 0;
  } else {
    vk_ = vk;
    flags_ = HotKeyFlags(value) & (HOTKEYF_SHIFT | HOTKEYF_CONTROL | HOTKEYF_ALT | HOTKEYF_EXT);
  }
  choosing_ = false;
}

bool HotKeyEntry::KeyDown(UINT vk) {
  const std::wstring before = Text();
  if (UINT flag = ModifierFlagOfKey(vk)) {
    held_ |= flag;
    choosing_ = true;
  } else if (vk == VK_BACK && held_ == 0) {
    vk_ = 0;
    flags_ = 0;
    choosing_ = false;
  } else if (!VirtualKeyName(vk).empty()) {
    vk_ = vk;
    flags_ = held_ | (IsExtendedKey(vk) ? HOTKEYF_EXT : 0);
    choosing_ = false;
  }
  // Comparing the shown text before and after tells the caller whether a repaint is needed.
  return Text() != before;
}

bool HotKeyEntry::KeyUp(UINT vk) {
  const UINT flag = ModifierFlagOfKey(vk);
  if (!flag) return false;
  const std::wstring before = Text();
  held_ &= ~flag;
  // Releasing the last modifier ends the choosing display, so the stored combination shows again.
  if (held_ == 0) choosing_ = false;
  return Text() != before;
}

void HotKeyEntry::SetHeld(UINT flags) {
  held_ = flags & (HOTKEYF_SHIFT | HOTKEYF_CONTROL | HOTKEYF_ALT);
  choosing_ = false;
}

bool HotKeyEntry::ReleaseAll() {
  const std::wstring before = Text();
  held_ = 0;
  choosing_ = false;
  return Text() != before;
}

std::wstring HotKeyEntry::Text() const {
  if (choosing_ && held_) return ModifierNames(held_);
  if (!HasKey()) return kNoHotKeyText;
  return Name();
}

}  // namespace platform
