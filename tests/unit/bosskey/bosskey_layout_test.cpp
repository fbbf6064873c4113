// The boss-key dialog's buttons, label and value conversions.
#include <gtest/gtest.h>

#include <vector>

#include "bosskey/bosskey_layout.h"

using namespace platform;
using namespace bosskey;

// Each rectangle is half-open. Close spans x 344..354 and y 0..10 (11x11), and OK spans 60x21
// pixels.
TEST(BossKeyLayout, RectanglesFollowFromTheWidth) {
  EXPECT_EQ(kCloseRect, (RECT{344, 0, 355, 11}));
  EXPECT_EQ(kOkRect, (RECT{239, 73, 299, 94}));
  EXPECT_EQ(kControlRect, (RECT{134, 72, 225, 94}));
}

// Left and top edges count as inside, right and bottom edges do not. For example, {354, 10} is
// Close but {355, 5} and {350, 11} are None. A point on the control rectangle, {150, 80}, is also
// None, since only Close and OK are hit.
TEST(BossKeyLayout, HitTestEdges) {
  struct Case { POINT pt; Hit hit; } cases[] = {
      {{344, 0}, Hit::Close}, {{354, 10}, Hit::Close}, {{355, 5}, Hit::None}, {{350, 11}, Hit::None},
      {{343, 5}, Hit::None}, {{239, 73}, Hit::Ok}, {{298, 93}, Hit::Ok}, {{299, 80}, Hit::None},
      {{250, 94}, Hit::None}, {{238, 80}, Hit::None}, {{150, 80}, Hit::None}, {{10, 10}, Hit::None},
  };
  for (const auto& c : cases) EXPECT_EQ(HitTest(c.pt), c.hit) << c.pt.x << "," << c.pt.y;
}

// MouseMove returns whether a redraw is needed. Moving within the same button returns false, while
// every move outside both buttons returns true, as does moving onto a button.
TEST(BossKeyLayout, HoverStatesAndRedraws) {
  struct Step { POINT pt; int close, ok; bool redraw; };
  const std::vector<Step> steps = {
      {{10, 10}, 0, 0, true},     // every move outside both buttons redraws
      {{10, 11}, 0, 0, true},
      {{350, 5}, 1, 0, true},     // onto close
      {{351, 6}, 1, 0, false},    // still on close: nothing to draw
      {{250, 80}, 0, 1, true},    // straight from close onto OK
      {{260, 85}, 0, 1, false},
      {{350, 5}, 1, 0, true},
      {{100, 100}, 0, 0, true},
  };
  ButtonStates b;
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(b.MouseMove(steps[i].pt), steps[i].redraw) << "step " << i;
    EXPECT_EQ(b.close, steps[i].close) << "step " << i;
    EXPECT_EQ(b.ok, steps[i].ok) << "step " << i;
  }
}

// The fallback font moves the label from y 73 to 74 and grows it from 12 to 13 pixels. Its x,
// width and height stay the same.
TEST(BossKeyLayout, LabelMovesDownAPixelWithTheFallbackFont) {
  const LabelLayout first = LabelFor(false), fallback = LabelFor(true);
  EXPECT_EQ(first.x, 50); EXPECT_EQ(first.y, 73); EXPECT_EQ(first.pixelSize, 12);
  EXPECT_EQ(fallback.x, 50); EXPECT_EQ(fallback.y, 74); EXPECT_EQ(fallback.pixelSize, 13);
  EXPECT_EQ(first.width, 84); EXPECT_EQ(first.height, 20);
  EXPECT_EQ(fallback.width, 84); EXPECT_EQ(fallback.height, 20);
}

// The control word keeps the flags in its high byte and the key in its low byte. The boss-key
// value keeps the flags from bit 16 up. For example, (6 << 16) | 90 gives 0x06 in the high byte
// and 0x5A in the low byte, which is 0x065A, and -1 becomes 0xFFFF.
TEST(BossKeyValue, ToTheControl) {
  struct Case { int value; WORD control; } cases[] = {
      {121, 0x0079},                 // F10
      {-1, 0xFFFF},                  // no boss key
      {(6 << 16) | 90, 0x065A},      // Ctrl+Alt+Z
      {(2 << 16) | 121, 0x0279},     // Ctrl+F10
      {(0x0A << 16) | 0x24, 0x0A24}, // Ctrl+Home, extended
      {0, 0x0000},
  };
  for (const auto& c : cases) EXPECT_EQ(ControlValueFromBossKey(c.value), c.control) << c.value;
}

// 131193 is (2 << 16) | 121, that is Ctrl with 121. A key of 0 gives -1 whatever the flags are.
TEST(BossKeyValue, FromTheControl) {
  struct Case { WORD vk, flags; int value; } cases[] = {
      {90, HOTKEYF_CONTROL | HOTKEYF_ALT, (6 << 16) | 90},
      {121, 0, 121},
      {121, HOTKEYF_CONTROL, 131193},
      {0x24, HOTKEYF_CONTROL | HOTKEYF_EXT, (10 << 16) | 0x24},
      {0, 0, -1},                // no key chosen: no boss key
      {0, HOTKEYF_CONTROL, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(BossKeyFromControl(c.vk, c.flags), c.value) << c.vk << "/" << c.flags;
  // Every value the control can hold comes back as it went in.
  for (int value : {121, (6 << 16) | 90, (2 << 16) | 121, (1 << 16) | 65, (0x0F << 16) | 0x21}) {
    // Splitting the word into its low byte (key) and high byte (flags) must return the value
    // unchanged.
    const WORD w = ControlValueFromBossKey(value);
    EXPECT_EQ(BossKeyFromControl(w & 0xFF, w >> 8), value) << value;
  }
}
