// Names of keys and key combinations as a hot-key control shows them.
#include "platform/hotkey_name.h"

#include <iterator>

namespace platform {
namespace {

// One row of kNames: a virtual-key code and the name shown for it.
struct KeyName {
  UINT vk;
  const wchar_t* name;
};

// Keys that are neither letters, digits nor function keys.
constexpr KeyName kNames[] = {
    {0x08, L"Backspace"},   {0x09, L"Tab"},         {0x0C, L"Clear"},       {0x0D, L"Enter"},
    {0x13, L"Pause"},       {0x14, L"Caps Lock"},   {0x1B, L"Esc"},         {0x20, L"Space"},
    {0x21, L"Page Up"},     {0x22, L"Page Down"},   {0x23, L"End"},         {0x24, L"Home"},
    {0x25, L"Left"},        {0x26, L"Up"},          {0x27, L"Right"},       {0x28, L"Down"},
    {0x2C, L"Print Screen"}, {0x2D, L"Insert"},     {0x2E, L"Delete"},      {0x5D, L"Application"},
    {0x6A, L"Num *"},       {0x6B, L"Num +"},       {0x6D, L"Num -"},       {0x6E, L"Num ."},
    {0x6F, L"Num /"},       {0x90, L"Num Lock"},    {0x91, L"Scroll Lock"}, {0xBA, L";"},
    {0xBB, L"="},           {0xBC, L","},           {0xBD, L"-"},           {0xBE, L"."},
    {0xBF, L"/"},           {0xC0, L"`"},           {0xDB, L"["},           {0xDC, L"\\"},
    {0xDD, L"]"},           {0xDE, L"'"},
};

}  // namespace

UINT ModifierFlagOfKey(UINT vk) {
  switch (vk) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
      return HOTKEYF_SHIFT;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
      return HOTKEYF_CONTROL;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
      return HOTKEYF_ALT;
    default:
      return 0;
  }
}

std::wstring VirtualKeyName(UINT vk) {
  // Letter and digit key codes equal their characters, so the name is that single character.
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::wstring(1, static_cast<wchar_t>(vk));
  // Each code in this range is named "Num " plus its offset, so 0x63 gives "Num 3".
  if (vk >= 0x60 && vk <= 0x69) return L"Num " + std::to_wstring(vk - 0x60);
  // Twenty-four function keys from VK_F1 onward are named F1 to F24.
  if (vk >= VK_F1 && vk <= VK_F1 + 23) return L"F" + std::to_wstring(vk - VK_F1 + 1);
  for (const KeyName& k : kNames) {
    if (k.vk == vk) return k.name;
  }
  // An empty name marks a key the control does not take: Set, KeyDown and HotKeyName all treat it
  // that way.
  return {};
}

bool IsExtendedKey(UINT vk) {
  // Keys listed here get HOTKEYF_EXT added when KeyDown chooses them.
  return (vk >= 0x21 && vk <= 0x28) || vk == 0x2D || vk == 0x2E || vk == 0x5D || vk == 0x6F ||
         vk == 0x90;
}

std::wstring ModifierNames(UINT flags) {
  std::wstring text;
  // The order is fixed as Ctrl, Shift, Alt, each with a trailing " + ", so Control and Shift with
  // key A give "Ctrl + Shift + A".
  if (flags & HOTKEYF_CONTROL) text += L"Ctrl + ";
  if (flags & HOTKEYF_SHIFT) text += L"Shift + ";
  if (flags & HOTKEYF_ALT) text += L"Alt + ";
  return text;
}

std::wstring HotKeyName(UINT vk, UINT flags) {
  std::wstring key = VirtualKeyName(vk);
  // Flags without a named key give no name at all.
  if (key.empty()) return {};
  return ModifierNames(flags) + key;
}

}  // namespace platform
