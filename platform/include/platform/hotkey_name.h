#pragma once
// Hot keys as a hot-key control holds them: a 16-bit value whose low byte is the virtual-key code
// and whose high byte holds the HOTKEYF_* modifier flags. Plain logic, no window involved.
#include <string>

#include "platform/types.h"

namespace platform {

// Messages of the hot-key control: set the 16-bit value (wParam), read it (the answer).
constexpr UINT HKM_SETHOTKEY = WM_USER + 1;
constexpr UINT HKM_GETHOTKEY = WM_USER + 2;

// Modifier keys as the keyboard reports them (generic and left/right).
constexpr UINT VK_LSHIFT = 0xA0;
constexpr UINT VK_RSHIFT = 0xA1;
constexpr UINT VK_LCONTROL = 0xA2;
constexpr UINT VK_RCONTROL = 0xA3;
constexpr UINT VK_LMENU = 0xA4;
constexpr UINT VK_RMENU = 0xA5;

constexpr WORD MakeHotKeyValue(UINT vk, UINT flags) {
  return static_cast<WORD>((vk & 0xFF) | ((flags & 0xFF) << 8));
}
constexpr UINT HotKeyVk(WORD value) { return value & 0xFFu; }
constexpr UINT HotKeyFlags(WORD value) { return (value >> 8) & 0xFFu; }

// The HOTKEYF_* flag a modifier key stands for (Shift, Ctrl, Alt of either side); 0 for other keys.
UINT ModifierFlagOfKey(UINT vk);

// The key's own name ("F10", "Z", "5", "Space", "Home", "Num 1"...); empty when the key has no
// name here, which also means a hot-key control does not take it.
std::wstring VirtualKeyName(UINT vk);

// Keys of the navigation block and the like that the keyboard reports as extended keys; the
// hot-key control adds HOTKEYF_EXT for them.
bool IsExtendedKey(UINT vk);

// The modifiers present, in the order Ctrl, Shift, Alt, each followed by " + " ("Ctrl + Alt + ").
std::wstring ModifierNames(UINT flags);

// The key-name text of a combination: the modifier names, then the key's name ("Ctrl + Alt + Z").
// Empty when the key has no name (no key set).
std::wstring HotKeyName(UINT vk, UINT flags);

}  // namespace platform
