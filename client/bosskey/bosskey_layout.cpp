/*
 * Hit-testing and hover tracking for the boss-key dialog's two buttons, the choice of label
 * layout, and the conversion between boss-key values and the hot-key control's 16-bit value.
 */
#include "bosskey/bosskey_layout.h"

using namespace platform;

namespace bosskey {

LabelLayout LabelFor(bool fallbackFont) {
  return fallbackFont ? LabelLayout{50, 74, 84, 20, 13} : LabelLayout{50, 73, 84, 20, 12};
}

Hit HitTest(POINT pt) {
  if (PtInRect(kCloseRect, pt)) return Hit::Close;
  if (PtInRect(kOkRect, pt)) return Hit::Ok;
  return Hit::None;
}

bool ButtonStates::MouseMove(POINT pt) {
  switch (HitTest(pt)) {
    case Hit::Close:
      // A second move over the button that is already hovered reports no redraw.
      if (close) return false;
      close = 1;
      ok = 0;
      return true;
    case Hit::Ok:
      if (ok) return false;
      close = 0;
      ok = 1;
      return true;
    case Hit::None:
    default:
      close = 0;
      ok = 0;
      return true;
  }
}

// Example: 0x00030041 gives 3 * 256 + 0x41 = 0x0341, and -1 gives 0xFF * 256 + 0xFF = 0xFFFF.
WORD ControlValueFromBossKey(int value) {
  const auto bits = static_cast<unsigned>(value);
  return static_cast<WORD>(((bits >> 16) & 0xFF) * 256 + (bits & 0xFF));
}

// Example: key 0x41 with flags 3 gives 3 * 65536 + 0x41 = 196673.
int BossKeyFromControl(WORD vk, WORD modifiers) {
  if (vk == 0) return -1;
  return static_cast<int>(modifiers) * 65536 + static_cast<int>(vk);
}

}  // namespace bosskey
