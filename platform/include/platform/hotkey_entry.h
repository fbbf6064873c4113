#pragma once
// What a hot-key control does with the keys the player presses, free of any window: it holds
// one combination (a key and the modifiers held with it) and shows the modifiers held so far
// while the player is still choosing.
#include <string>

#include "platform/hotkey_name.h"

namespace platform {

// The text shown when no key is set.
inline constexpr const wchar_t* kNoHotKeyText = L"无";

class HotKeyEntry {
 public:
  // HKM_SETHOTKEY: a value whose key has no name (0, 0xFFFF) leaves the entry without a key.
  void Set(WORD value);
  // HKM_GETHOTKEY: low byte key, high byte HOTKEYF_* flags; 0 when no key is set.
  WORD Value() const { return MakeHotKeyValue(vk_, flags_); }
  UINT Vk() const { return vk_; }
  UINT Flags() const { return flags_; }
  bool HasKey() const { return vk_ != 0; }

  // A key went down or up. True when what the control shows changed.
  //  - Ctrl, Shift, Alt: held; while only modifiers are held the text shows them ("Ctrl + ").
  //    Releasing them all without a key brings back the combination held before.
  //  - Backspace without modifiers clears the entry.
  //  - Any other named key: the combination becomes that key with the modifiers held now
  //    (HOTKEYF_EXT added for extended keys). Keys without a name are ignored.
  bool KeyDown(UINT vk);
  bool KeyUp(UINT vk);
  // The modifiers held when the control gets the keyboard focus (HOTKEYF_* flags).
  void SetHeld(UINT flags);
  // Focus lost: nothing is held any more as far as the control knows.
  bool ReleaseAll();

  // The key-name text of the combination held (empty without a key).
  std::wstring Name() const { return HotKeyName(vk_, flags_); }
  // What the control shows now.
  std::wstring Text() const;

 private:
  UINT vk_ = 0;
  UINT flags_ = 0;
  UINT held_ = 0;         // modifiers held now
  bool choosing_ = false; // modifiers pressed since the last complete combination
};

}  // namespace platform
