#pragma once
// The boss-key dialog's geometry, its two buttons' hover states and the conversions between the
// boss-key value and the hot-key control's 16-bit value. Plain logic.
#include "platform/types.h"

namespace bosskey {

constexpr int kWidth = 355;
constexpr int kHeight = 169;
constexpr int kCloseFrame = 11;  // close sprite: frames of 11 x 11
constexpr int kOkFrameHeight = 21;  // OK sprite: frames of 60 x 21
constexpr platform::RECT kCloseRect{kWidth - 11, 0, kWidth, 11};
constexpr platform::RECT kOkRect{kWidth - 116, 73, kWidth - 56, 94};
constexpr platform::RECT kControlRect{134, 72, 225, 94};
constexpr platform::DWORD kControlStyle = 0x50010008u;  // child, visible, tab stop, 0x0008

// The label "请输入老板键:": its box and font size, with the first font or the fallback one.
struct LabelLayout {
  float x, y, width, height;
  float pixelSize;
};
LabelLayout LabelFor(bool fallbackFont);

enum class Hit { None, Close, Ok };
Hit HitTest(platform::POINT pt);

// Hover states of the close and OK buttons (0 normal, 1 hover).
struct ButtonStates {
  int close = 0;
  int ok = 0;
  // A mouse move: true when the buttons must be drawn again (after every state change and on
  // every move outside both buttons).
  bool MouseMove(platform::POINT pt);
};

// The control's 16-bit value for a boss-key value: modifier flags (bits 16-23) in the high byte,
// the low byte of the key code in the low byte. -1 gives 0xFFFF.
platform::WORD ControlValueFromBossKey(int value);
// The boss-key value for what the control holds: flags x 65536 + key; no key gives -1.
int BossKeyFromControl(platform::WORD vk, platform::WORD modifiers);

}  // namespace bosskey
