/*
 * Reads the stored boss-key text into the packed value. It also unpacks a value into the modifiers
 * and key code that a hot-key registration takes.
 */
#include "boss_key.h"

#include <climits>
#include <cwctype>

using namespace platform;

int ParseBossKeyValue(const std::wstring& text) {
  if (text.empty()) return kNoBossKey;
  std::size_t i = 0;
  while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
    negative = text[i] == L'-';
    ++i;
  }
  long long v = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    v = v * 10 + (text[i] - L'0');
    // Clamping at INT_MAX + 1 keeps long digit runs from overflowing and still lets "-2147483648"
    // reach INT_MIN. "99999999999", for example, gives INT_MAX.
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) v = -v;
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  return static_cast<int>(v);
}

HotKeyRegistration ToHotKeyRegistration(int value) {
  // For example, 0x00020041 has flags 2 (HOTKEYF_CONTROL), which gives MOD_CONTROL with vk 0x41.
  // The extended-key flag 8 has no mapping and is dropped.
  UINT flags = (static_cast<unsigned>(value) >> 16) & 0xFF;
  UINT mods = 0;
  if (flags & HOTKEYF_SHIFT) mods |= MOD_SHIFT;
  if (flags & HOTKEYF_CONTROL) mods |= MOD_CONTROL;
  if (flags & HOTKEYF_ALT) mods |= MOD_ALT;
  return {mods, static_cast<UINT>(value) & 0xFFFF};
}
