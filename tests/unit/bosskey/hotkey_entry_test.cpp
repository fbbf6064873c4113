// The hot-key control's handling of pressed keys, free of any window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hotkey_entry.h"

using namespace platform;

namespace {

// One key event: vk > 0 goes down, vk < 0 comes up.
using Keys = std::vector<int>;

// Negative entries are negated back into the key code for KeyUp.
void Play(HotKeyEntry& e, const Keys& keys) {
  for (int k : keys) {
    if (k > 0) e.KeyDown(static_cast<UINT>(k));
    else e.KeyUp(static_cast<UINT>(-k));
  }
}

constexpr int C = VK_CONTROL, S = VK_SHIFT, A = VK_MENU, BK = VK_BACK;

}  // namespace

// Every case starts from F10, 0x0079. Value() keeps the last finished combination while Text()
// follows the modifiers held. For example, Ctrl held alone shows "Ctrl + " but keeps 0x0079, and
// releasing it brings back "F10". Likewise {C, 'Z', A} keeps 0x025A while showing "Ctrl + Alt + ".
TEST(HotKeyEntry, KeySequencesFromF10) {
  struct Case {
    const char* what;
    Keys keys;
    WORD value;
    const wchar_t* text;
  } cases[] = {
      {"ctrl+alt+z typed and released", {C, A, 'Z', -'Z', -A, -C}, 0x065A, L"Ctrl + Alt + Z"},
      {"ctrl+alt+z still held", {C, A, 'Z'}, 0x065A, L"Ctrl + Alt + Z"},
      {"lone ctrl held", {C}, 0x0079, L"Ctrl + "},
      {"ctrl and shift held", {S, C}, 0x0079, L"Ctrl + Shift + "},
      {"lone ctrl released", {C, -C}, 0x0079, L"F10"},
      {"one of two modifiers released", {C, A, -A}, 0x0079, L"Ctrl + "},
      {"plain key", {'Q', -'Q'}, 0x0051, L"Q"},
      {"backspace clears", {VK_BACK, -BK}, 0x0000, L"无"},
      {"ctrl+backspace is a combination", {C, VK_BACK}, 0x0208, L"Ctrl + Backspace"},
      {"extended key", {C, 0x24}, 0x0A24, L"Ctrl + Home"},
      {"right-hand modifiers", {VK_RCONTROL, VK_RSHIFT, '5'}, 0x0335, L"Ctrl + Shift + 5"},
      {"keypad digit", {A, 0x61}, 0x0461, L"Alt + Num 1"},
      {"unnamed key ignored", {0x5B, -0x5B}, 0x0079, L"F10"},
      {"second combination replaces the first", {C, 'Z', -'Z', -C, S, VK_F5}, 0x0174, L"Shift + F5"},
      {"modifier added after a key shows the new choice", {C, 'Z', A}, 0x025A, L"Ctrl + Alt + "},
      {"key up of a non-modifier changes nothing", {-'Z'}, 0x0079, L"F10"},
  };
  for (const auto& c : cases) {
    // A fresh entry per case keeps held keys from one case out of the next.
    HotKeyEntry e;
    e.Set(0x0079);
    Play(e, c.keys);
    EXPECT_EQ(e.Value(), c.value) << c.what;
    EXPECT_EQ(e.Text(), c.text) << c.what;
  }
}

// Set normalises its input. 0xFFFF, 0 and flags without a key all become 0, shown as 无 with an
// empty Name. Unknown flag bits are dropped, so 0xF05A becomes 0x005A.
TEST(HotKeyEntry, SetValues) {
  struct Case { WORD in; WORD value; const wchar_t* text; const wchar_t* name; } cases[] = {
      {0x0079, 0x0079, L"F10", L"F10"},
      {0x065A, 0x065A, L"Ctrl + Alt + Z", L"Ctrl + Alt + Z"},
      {0x0279, 0x0279, L"Ctrl + F10", L"Ctrl + F10"},
      {0xFFFF, 0x0000, L"无", L""},  // no boss key
      {0x0000, 0x0000, L"无", L""},
      {0x0600, 0x0000, L"无", L""},  // flags without a key
      {0xF05A, 0x005A, L"Z", L"Z"},  // unknown flag bits dropped
      {0x0F24, 0x0F24, L"Ctrl + Shift + Alt + Home", L"Ctrl + Shift + Alt + Home"},
  };
  for (const auto& c : cases) {
    HotKeyEntry e;
    // Setting 0x0041 first shows that each Set replaces the earlier value completely.
    e.Set(0x0041);
    e.Set(c.in);
    EXPECT_EQ(e.Value(), c.value) << std::hex << c.in;
    EXPECT_EQ(e.Text(), c.text) << std::hex << c.in;
    EXPECT_EQ(e.Name(), c.name) << std::hex << c.in;
  }
}

// Each call returns true only when the shown text changes. So Ctrl's auto-repeat, releasing keys
// after a full combination, and the unnamed key 0x5B all return false.
TEST(HotKeyEntry, ReportsOnlyChangesOfWhatIsShown) {
  HotKeyEntry e;
  e.Set(0x0079);
  EXPECT_TRUE(e.KeyDown(VK_CONTROL));   // "Ctrl + "
  EXPECT_FALSE(e.KeyDown(VK_CONTROL));  // auto-repeat
  EXPECT_TRUE(e.KeyDown('Z'));          // "Ctrl + Z"
  EXPECT_FALSE(e.KeyUp('Z'));
  EXPECT_FALSE(e.KeyUp(VK_CONTROL));    // still "Ctrl + Z"
  EXPECT_FALSE(e.KeyDown(0x5B));
  EXPECT_TRUE(e.KeyDown(VK_MENU));
  // ReleaseAll drops the held Alt and shows the last combination again.
  EXPECT_TRUE(e.ReleaseAll());          // back to "Ctrl + Z"
  EXPECT_EQ(e.Text(), L"Ctrl + Z");
}

TEST(HotKeyEntry, ModifiersHeldWhenFocusArrivesCount) {
  HotKeyEntry e;
  e.Set(0x0079);
  // Modifiers held when focus arrives are not shown on their own, but they join the next key, so Z
  // gives Ctrl+Alt+Z (0x065A).
  e.SetHeld(HOTKEYF_CONTROL | HOTKEYF_ALT);
  EXPECT_EQ(e.Text(), L"F10");  // nothing pressed here yet
  e.KeyDown('Z');
  EXPECT_EQ(e.Value(), 0x065A);
  // Focus lost with keys held: they do not stick to the next key.
  e.ReleaseAll();
  e.KeyDown('X');
  EXPECT_EQ(e.Value(), 0x0058);
}
