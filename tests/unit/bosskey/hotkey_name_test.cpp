// Key names and combination names as the hot-key control shows them.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi_font.h"
#include "platform/draw.h"
#include "platform/hotkey_name.h"


using namespace platform;

// Each code must map to exactly the name paired with it; the code is streamed into the failure
// message so a wrong entry can be found.
TEST(KeyNames, EachKeyHasItsOwnName) {
  struct Case { UINT vk; const wchar_t* name; } cases[] = {
      {'A', L"A"}, {'Z', L"Z"}, {'0', L"0"}, {'5', L"5"}, {'9', L"9"},
      {VK_F1, L"F1"}, {VK_F10, L"F10"}, {VK_F12, L"F12"}, {0x87, L"F24"},
      {0x20, L"Space"}, {0x24, L"Home"}, {0x23, L"End"}, {0x21, L"Page Up"}, {0x22, L"Page Down"},
      {0x25, L"Left"}, {0x26, L"Up"}, {0x27, L"Right"}, {0x28, L"Down"},
      {0x2D, L"Insert"}, {0x2E, L"Delete"}, {VK_BACK, L"Backspace"}, {0x09, L"Tab"},
      {VK_RETURN, L"Enter"}, {VK_ESCAPE, L"Esc"}, {0x13, L"Pause"}, {0x14, L"Caps Lock"},
      {0x60, L"Num 0"}, {0x61, L"Num 1"}, {0x69, L"Num 9"}, {0x6A, L"Num *"}, {0x6B, L"Num +"},
      {0x6D, L"Num -"}, {0x6E, L"Num ."}, {0x6F, L"Num /"}, {0x90, L"Num Lock"}, {0x91, L"Scroll Lock"},
      {0xBA, L";"}, {0xBB, L"="}, {0xBC, L","}, {0xBD, L"-"}, {0xBE, L"."}, {0xBF, L"/"},
      {0xC0, L"`"}, {0xDB, L"["}, {0xDC, L"\\"}, {0xDD, L"]"}, {0xDE, L"'"},
  };
  for (const auto& c : cases) EXPECT_EQ(VirtualKeyName(c.vk), c.name) << "vk " << c.vk;
}

// Modifier keys get an empty name whether they come as the generic code or a left or right one,
// and so do 0 and codes without a name; 0x100 lies beyond one byte and must come back empty too.
TEST(KeyNames, ModifiersAndUnknownKeysHaveNone) {
  const UINT unnamed[] = {0, VK_SHIFT, VK_CONTROL, VK_MENU, VK_LSHIFT, VK_RCONTROL, VK_RMENU,
                          0x5B, 0x5C, 0x88, 0x6C, 0xE5, 0xFF, 0x100};
  for (UINT vk : unnamed) EXPECT_EQ(VirtualKeyName(vk), L"") << "vk " << vk;
}

// The modifier order in the name is fixed at Ctrl, Shift, Alt, whatever order the flags are ORed
// in: ALT | SHIFT | CONTROL still reads "Ctrl + Shift + Alt + A". A bare key gets no prefix.
TEST(KeyNames, CombinationsNameCtrlShiftAltInThatOrderBeforeTheKey) {
  struct Case { UINT vk; UINT flags; const wchar_t* name; } cases[] = {
      {'Z', HOTKEYF_CONTROL | HOTKEYF_ALT, L"Ctrl + Alt + Z"},
      {VK_F10, 0, L"F10"},
      {VK_F10, HOTKEYF_CONTROL, L"Ctrl + F10"},
      {'A', HOTKEYF_ALT | HOTKEYF_SHIFT | HOTKEYF_CONTROL, L"Ctrl + Shift + Alt + A"},
      {'A', HOTKEYF_ALT | HOTKEYF_SHIFT, L"Shift + Alt + A"},
      {0x24, HOTKEYF_CONTROL | HOTKEYF_EXT, L"Ctrl + Home"},  // the extended flag is not named
      {0x61, HOTKEYF_SHIFT, L"Shift + Num 1"},
      {0x20, HOTKEYF_ALT, L"Alt + Space"},
      {0, HOTKEYF_CONTROL, L""},  // no key: no name, whatever the flags
  };
  for (const auto& c : cases) EXPECT_EQ(HotKeyName(c.vk, c.flags), c.name) << "vk " << c.vk << " flags " << c.flags;
}

// ModifierFlagOfKey folds the generic, left and right codes of a modifier into one HOTKEYF flag
// and gives 0 for every other key.
TEST(KeyNames, ModifierKeysOfEitherSideGiveTheirFlag) {
  struct Case { UINT vk; UINT flag; } cases[] = {
      {VK_SHIFT, HOTKEYF_SHIFT}, {VK_LSHIFT, HOTKEYF_SHIFT}, {VK_RSHIFT, HOTKEYF_SHIFT},
      {VK_CONTROL, HOTKEYF_CONTROL}, {VK_LCONTROL, HOTKEYF_CONTROL}, {VK_RCONTROL, HOTKEYF_CONTROL},
      {VK_MENU, HOTKEYF_ALT}, {VK_LMENU, HOTKEYF_ALT}, {VK_RMENU, HOTKEYF_ALT},
      {'Z', 0}, {0x5B, 0}, {VK_F10, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ModifierFlagOfKey(c.vk), c.flag) << "vk " << c.vk;
}

// The key goes in the low byte and the flags in the high byte: 'Z' is 0x5A and HOTKEYF_CONTROL |
// HOTKEYF_ALT is 0x02 | 0x04 = 0x06, giving 0x065A. The split must return both parts unchanged,
// even at 0xFF.
TEST(KeyNames, ValueBytesSplitAndJoin) {
  struct Case { UINT vk; UINT flags; WORD value; } cases[] = {
      {'Z', HOTKEYF_CONTROL | HOTKEYF_ALT, 0x065A}, {VK_F10, 0, 0x0079}, {0xFF, 0xFF, 0xFFFF}, {0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeHotKeyValue(c.vk, c.flags), c.value);
    EXPECT_EQ(HotKeyVk(c.value), c.vk);
    EXPECT_EQ(HotKeyFlags(c.value), c.flags);
  }
}

// Tenths of a point convert at 96/72 pixels per point, rounded to the nearest pixel: 100 tenths is
// 13.33 px, so 13, and 80 tenths is 10.67 px, so 11.
TEST(PointFont, TenthsOfAPointBecomePixelsAt96Dpi) {
  struct Case { int tenths; float pixels; } cases[] = {{100, 13}, {90, 12}, {120, 16}, {80, 11}};
  for (const auto& c : cases) {
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(c.tenths, L"Arial"));
    ASSERT_NE(font.Get(), nullptr);
    EXPECT_EQ(font.Get()->PixelSize(), c.pixels) << c.tenths;
    EXPECT_EQ(CFont::FromHandle(font.Handle()), font.Get());
  }
  CFont none;
  // A size of zero fails, leaves the handle 0, and handle 0 maps to no font.
  EXPECT_FALSE(none.CreatePointFont(0, L"Arial"));
  EXPECT_EQ(none.Handle(), 0u);
  EXPECT_EQ(CFont::FromHandle(0), nullptr);
}

TEST(TextMeasure, WiderTextAndLargerFontsMeasureWider) {
  Surface s(10, 10);
  Graphics g(s);
  const Font small(FontFamily(L"Arial"), 13), large(FontFamily(L"Arial"), 19);
  EXPECT_EQ(g.MeasureString(L"", small).cx, 0);
  const SIZE i = g.MeasureString(L"i", small), w = g.MeasureString(L"W", small);
  const SIZE ww = g.MeasureString(L"WW", small), wLarge = g.MeasureString(L"W", large);
  EXPECT_GT(i.cx, 0);
  EXPECT_LT(i.cx, w.cx);
  // Two glyphs may measure one pixel short of twice one glyph, so the bound allows for rounding.
  EXPECT_GE(ww.cx, 2 * w.cx - 1);
  EXPECT_GT(wLarge.cx, w.cx);
  EXPECT_GT(wLarge.cy, w.cy);
  EXPECT_GE(w.cy, 13);
}
