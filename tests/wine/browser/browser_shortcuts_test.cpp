// The browser's own shortcuts, which the control's site keeps from pages, against the keys pages
// keep: as plain logic, and as the site answers the control's TranslateAccelerator question.
#include "product_headers.h"
#include "win32/win32_sdk.h"

#include "browser_fixture.h"
#include "win32/browser/browser_shortcuts.h"

namespace win32 = platform::win32;

namespace browser_test {
namespace {

struct KeyCase {
  const char* name;
  unsigned vk;
  bool ctrl, alt, shift;
  bool kept;  // the site keeps it from the control
};

const KeyCase kKeys[] = {
    // The browser's own: navigation, printing, finding, opening, a new window.
    {"F5", VK_F5, false, false, false, true},
    {"Ctrl+F5", VK_F5, true, false, false, true},
    {"Shift+F5", VK_F5, false, false, true, true},
    {"Ctrl+R", 'R', true, false, false, true},
    {"Alt+Left", VK_LEFT, false, true, false, true},
    {"Alt+Right", VK_RIGHT, false, true, false, true},
    {"Alt+Home", VK_HOME, false, true, false, true},
    {"Browser Back key", VK_BROWSER_BACK, false, false, false, true},
    {"Browser Refresh key", VK_BROWSER_REFRESH, false, false, false, true},
    {"Browser Home key", VK_BROWSER_HOME, false, false, false, true},
    {"Ctrl+P", 'P', true, false, false, true},
    {"Ctrl+Shift+P", 'P', true, false, true, true},
    {"Ctrl+F", 'F', true, false, false, true},
    {"F3", VK_F3, false, false, false, true},
    {"Ctrl+O", 'O', true, false, false, true},
    {"Ctrl+L", 'L', true, false, false, true},
    {"Ctrl+N", 'N', true, false, false, true},
    // The page's: typing, Tab, Enter, the clipboard keys, the arrows, editing.
    {"A", 'A', false, false, false, false},
    {"Shift+P", 'P', false, false, true, false},
    {"Tab", VK_TAB, false, false, false, false},
    {"Shift+Tab", VK_TAB, false, false, true, false},
    {"Enter", VK_RETURN, false, false, false, false},
    {"Ctrl+C", 'C', true, false, false, false},
    {"Ctrl+V", 'V', true, false, false, false},
    {"Ctrl+X", 'X', true, false, false, false},
    {"Ctrl+A", 'A', true, false, false, false},
    {"Ctrl+Z", 'Z', true, false, false, false},
    {"Left", VK_LEFT, false, false, false, false},
    {"Shift+Right", VK_RIGHT, false, false, true, false},
    {"Ctrl+Left", VK_LEFT, true, false, false, false},
    {"Up", VK_UP, false, false, false, false},
    {"Home", VK_HOME, false, false, false, false},
    {"Backspace", VK_BACK, false, false, false, false},
    {"Delete", VK_DELETE, false, false, false, false},
    // AltGr is Ctrl+Alt: it types characters (AltGr+L, AltGr+N on some layouts).
    {"AltGr+L", 'L', true, true, false, false},
    {"AltGr+N", 'N', true, true, false, false},
    {"F4", VK_F4, false, false, false, false},
};

TEST(BrowserShortcuts, TheBrowsersOwnAreKeptAndThePagesStay) {
  for (const KeyCase& k : kKeys) {
    EXPECT_EQ(win32::IsBrowserShortcut(win32::KeyChord{k.vk, k.ctrl, k.alt, k.shift}), k.kept) << k.name;
  }
}

class SiteAccelerators : public WebBrowserFixture {
 protected:
  // The thread's keyboard state with the modifiers held as given (the site reads it).
  static void HoldModifiers(bool ctrl, bool alt, bool shift) {
    ::BYTE state[256] = {};
    const auto set = [&](int vk, bool down) { state[vk] = down ? 0x80 : 0; };
    set(VK_CONTROL, ctrl);
    set(VK_LCONTROL, ctrl);
    set(VK_MENU, alt);
    set(VK_LMENU, alt);
    set(VK_SHIFT, shift);
    set(VK_LSHIFT, shift);
    ::SetKeyboardState(state);
  }
};

TEST_F(SiteAccelerators, TheSiteKeepsTheBrowsersShortcutsFromTheControl) {
  CreateBrowser(kPayWndBrowser);
  auto handler = UiHandler();
  ASSERT_TRUE(handler);
  for (const KeyCase& k : kKeys) {
    HoldModifiers(k.ctrl, k.alt, k.shift);
    // Alt held makes a system key, with the context bit set.
    const bool sys = k.alt && !k.ctrl;
    ::MSG down{};
    down.message = sys ? WM_SYSKEYDOWN : WM_KEYDOWN;
    down.wParam = k.vk;
    down.lParam = sys ? static_cast<::LPARAM>(1u << 29) : 0;
    EXPECT_EQ(handler->TranslateAccelerator(&down, nullptr, 0), k.kept ? S_OK : S_FALSE) << k.name;
    // A release does nothing in the browser: it always goes on.
    ::MSG up = down;
    up.message = sys ? WM_SYSKEYUP : WM_KEYUP;
    EXPECT_EQ(handler->TranslateAccelerator(&up, nullptr, 0), S_FALSE) << k.name;
  }
  HoldModifiers(false, false, false);
  ::MSG click{};
  click.message = WM_LBUTTONDOWN;
  EXPECT_EQ(handler->TranslateAccelerator(&click, nullptr, 0), S_FALSE);
}

}  // namespace
}  // namespace browser_test
