#pragma once
// The boss-key value: virtual-key code in bits 0-15, hot-key-control modifier flags in bits 16-23,
// -1 for no key.
#include <string>

#include "launcher_host/client_messages.h"
#include "platform/types.h"

constexpr int kNoBossKey = -1;

// Parses the stored text: empty gives no key; otherwise a signed decimal number read the way
// wcstol reads it (leading blanks and a sign accepted, stops at the first non-digit, no digits
// give 0). Values outside the 32-bit range saturate, as wcstol does.
int ParseBossKeyValue(const std::wstring& text);

struct HotKeyRegistration {
  platform::UINT modifiers;  // MOD_SHIFT | MOD_CONTROL | MOD_ALT
  platform::UINT vk;
};

// Shift -> MOD_SHIFT, Ctrl -> MOD_CONTROL, Alt -> MOD_ALT; the extended-key flag is dropped.
HotKeyRegistration ToHotKeyRegistration(int bossKeyValue);
