#pragma once
// Virtual-key codes <-> X/GDK key symbols.
#include "platform/types.h"

namespace platform::gtk {

// The key symbol for a virtual-key code; 0 when the code has none here.
unsigned KeysymForVk(UINT vk);
// The virtual-key code for a key symbol (letters of either case give 'A'..'Z'); 0 when unknown.
UINT VkForKeysym(unsigned keysym);

}  // namespace platform::gtk
