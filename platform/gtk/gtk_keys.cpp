/*
 * Translates between platform virtual-key codes and GDK key symbols in both directions. Letters,
 * digits and F1..F24 are converted by arithmetic over contiguous ranges; every other key goes
 * through a linear scan of one shared table. KeysymForVk feeds hot-key grabbing and key-state
 * queries, while VkForKeysym maps incoming key events. Because one virtual key can appear several
 * times in the table, the table's order decides which symbol a code maps to.
 */
#include "gtk/gtk_keys.h"

#include <gdk/gdkkeysyms.h>

#include <iterator>

namespace platform::gtk {
namespace {

// One table row; a virtual key may have several rows but each keysym has its own.
struct KeyPair {
  UINT vk;
  unsigned keysym;
};

// Keys without a letter, digit or function-key number. Where one virtual key has several
// symbols (keypad keys with and without Num Lock, left and right modifiers) the first one listed
// is the one used for grabbing.
constexpr KeyPair kKeys[] = {
    {0x08, GDK_KEY_BackSpace},  {0x09, GDK_KEY_Tab},        {0x09, GDK_KEY_ISO_Left_Tab},
    {0x0C, GDK_KEY_Clear},      {0x0D, GDK_KEY_Return},     {0x0D, GDK_KEY_KP_Enter},
    {0x10, GDK_KEY_Shift_L},    {0x10, GDK_KEY_Shift_R},    {0x11, GDK_KEY_Control_L},
    {0x11, GDK_KEY_Control_R},  {0x12, GDK_KEY_Alt_L},      {0x12, GDK_KEY_Alt_R},
    {0x12, GDK_KEY_Meta_L},     {0x13, GDK_KEY_Pause},      {0x14, GDK_KEY_Caps_Lock},
    {0x1B, GDK_KEY_Escape},     {0x20, GDK_KEY_space},      {0x21, GDK_KEY_Page_Up},
    {0x22, GDK_KEY_Page_Down},  {0x23, GDK_KEY_End},        {0x24, GDK_KEY_Home},
    {0x25, GDK_KEY_Left},       {0x26, GDK_KEY_Up},         {0x27, GDK_KEY_Right},
    {0x28, GDK_KEY_Down},       {0x2C, GDK_KEY_Print},      {0x2D, GDK_KEY_Insert},
    {0x2E, GDK_KEY_Delete},     {0x5B, GDK_KEY_Super_L},    {0x5C, GDK_KEY_Super_R},
    {0x5D, GDK_KEY_Menu},       {0x60, GDK_KEY_KP_0},       {0x61, GDK_KEY_KP_1},
    {0x62, GDK_KEY_KP_2},       {0x63, GDK_KEY_KP_3},       {0x64, GDK_KEY_KP_4},
    {0x65, GDK_KEY_KP_5},       {0x66, GDK_KEY_KP_6},       {0x67, GDK_KEY_KP_7},
    {0x68, GDK_KEY_KP_8},       {0x69, GDK_KEY_KP_9},       {0x6A, GDK_KEY_KP_Multiply},
    {0x6B, GDK_KEY_KP_Add},     {0x6C, GDK_KEY_KP_Separator}, {0x6D, GDK_KEY_KP_Subtract},
    {0x6E, GDK_KEY_KP_Decimal}, {0x6F, GDK_KEY_KP_Divide},  {0x90, GDK_KEY_Num_Lock},
    {0x91, GDK_KEY_Scroll_Lock},
    // Keypad keys as they arrive without Num Lock.
    {0x2D, GDK_KEY_KP_Insert},  {0x2E, GDK_KEY_KP_Delete},  {0x23, GDK_KEY_KP_End},
    {0x28, GDK_KEY_KP_Down},    {0x22, GDK_KEY_KP_Page_Down}, {0x25, GDK_KEY_KP_Left},
    {0x0C, GDK_KEY_KP_Begin},   {0x27, GDK_KEY_KP_Right},   {0x24, GDK_KEY_KP_Home},
    {0x26, GDK_KEY_KP_Up},      {0x21, GDK_KEY_KP_Page_Up},
    // Punctuation keys of a US layout.
    {0xBA, GDK_KEY_semicolon},  {0xBB, GDK_KEY_equal},      {0xBC, GDK_KEY_comma},
    {0xBD, GDK_KEY_minus},      {0xBE, GDK_KEY_period},     {0xBF, GDK_KEY_slash},
    {0xC0, GDK_KEY_grave},      {0xDB, GDK_KEY_bracketleft}, {0xDC, GDK_KEY_backslash},
    {0xDD, GDK_KEY_bracketright}, {0xDE, GDK_KEY_apostrophe},
};

}  // namespace

// Returns 0 for a code outside the ranges and the table, which makes GrabHotKey fail and KeyDown
// answer false.
unsigned KeysymForVk(UINT vk) {
  // Letters map to the lowercase symbol, which names the unshifted key. For example, 'C' gives
  // GDK_KEY_a + 2, which is GDK_KEY_c.
  if (vk >= 'A' && vk <= 'Z') return GDK_KEY_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return GDK_KEY_0 + (vk - '0');
  // These 24 consecutive codes map onto consecutive function keys. For example, 0x7B gives
  // GDK_KEY_F1 + 11, which is F12.
  if (vk >= 0x70 && vk <= 0x87) return GDK_KEY_F1 + (vk - 0x70);  // F1..F24
  // The first matching row wins, so 0x0D gives GDK_KEY_Return and never GDK_KEY_KP_Enter.
  for (const KeyPair& k : kKeys) {
    if (k.vk == vk) return k.keysym;
  }
  return 0;
}

// Many symbols can lead to one code, so a round trip through KeysymForVk may come back with a
// different symbol.
UINT VkForKeysym(unsigned keysym) {
  if (keysym >= GDK_KEY_a && keysym <= GDK_KEY_z) return 'A' + (keysym - GDK_KEY_a);
  // Uppercase letters give the same code as lowercase ones, so Shift never changes which letter
  // key is reported.
  if (keysym >= GDK_KEY_A && keysym <= GDK_KEY_Z) return 'A' + (keysym - GDK_KEY_A);
  if (keysym >= GDK_KEY_0 && keysym <= GDK_KEY_9) return '0' + (keysym - GDK_KEY_0);
  // For example, GDK_KEY_F5 gives 0x70 + 4, which is 0x74.
  if (keysym >= GDK_KEY_F1 && keysym <= GDK_KEY_F24) return 0x70 + (keysym - GDK_KEY_F1);
  // Several symbols share a code here. Both GDK_KEY_Return and GDK_KEY_KP_Enter give 0x0D, and
  // GDK_KEY_KP_Home gives the same code as Home.
  for (const KeyPair& k : kKeys) {
    if (k.keysym == keysym) return k.vk;
  }
  return 0;
}

}  // namespace platform::gtk
