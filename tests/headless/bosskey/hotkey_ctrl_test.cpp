// The hot-key control as a child window: keys in, value and picture out.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi_font.h"
#include "platform/headless.h"
#include "platform/hotkey_ctrl.h"

using namespace platform;

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

class HotKeyControl : public ::testing::Test {
 protected:
  void SetUp() override {
    desk = &headless::Install();
    ASSERT_TRUE(parent.CreateEx(0, L"parent", WS_POPUP | WS_VISIBLE, RECT{100, 100, 455, 269}, nullptr));
    ASSERT_TRUE(control.Create(kChild, RECT{134, 72, 225, 94}, &parent, 170));
    desk->Pump();
  }
  void TearDown() override { parent.DestroyWindow(); }

  // Pixels of the control's picture darker than mid-grey inside its border.
  int DarkPixels() const {
    int n = 0;
    for (int y = 1; y < 21; ++y) {
      for (int x = 1; x < 90; ++x) {
        if ((desk->PixelAt(control.m_hWnd, x, y) & 0xFF) < 0x80) ++n;
      }
    }
    return n;
  }

  headless::HeadlessBackend* desk = nullptr;
  CWnd parent;
  CHotKeyCtrl control;
};

}  // namespace

TEST_F(HotKeyControl, IsAChildOfItsParentWithItsId) {
  const headless::WindowView* v = desk->View(control.m_hWnd);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->info.parent, parent.m_hWnd);
  EXPECT_EQ(v->info.rect, (RECT{134, 72, 225, 94}));
  EXPECT_EQ(control.GetDlgCtrlID(), 170u);
  EXPECT_TRUE(v->visible);
}

TEST_F(HotKeyControl, ValueExchangedThroughItsMessages) {
  struct Case { WPARAM set; LRESULT get; const wchar_t* name; const wchar_t* shown; } cases[] = {
      {0x0079, 0x0079, L"F10", L"F10"},
      {0x065A, 0x065A, L"Ctrl + Alt + Z", L"Ctrl + Alt + Z"},
      {0xFFFF, 0x0000, L"", L"无"},
      {0x1065A, 0x065A, L"Ctrl + Alt + Z", L"Ctrl + Alt + Z"},  // only the low 16 bits count
  };
  for (const auto& c : cases) {
    control.SendMessage(HKM_SETHOTKEY, c.set, 0);
    EXPECT_EQ(control.SendMessage(HKM_GETHOTKEY), c.get) << std::hex << c.set;
    EXPECT_EQ(control.GetHotKey(), static_cast<DWORD>(c.get));
    WORD vk = 1, mods = 1;
    control.GetHotKey(vk, mods);
    EXPECT_EQ(vk, c.get & 0xFF);
    EXPECT_EQ(mods, (c.get >> 8) & 0xFF);
    EXPECT_EQ(control.GetHotKeyName(), c.name);
    EXPECT_EQ(control.GetDisplayText(), c.shown);
  }
}

TEST_F(HotKeyControl, TypedCombinationIsTakenAndShown) {
  control.SetHotKey(VK_F10, 0);
  control.SetFocus();
  desk->KeyDown(control.m_hWnd, VK_CONTROL);
  EXPECT_EQ(control.GetDisplayText(), L"Ctrl + ");
  EXPECT_EQ(control.GetHotKey(), 0x0079u);  // nothing chosen yet
  desk->KeyDown(control.m_hWnd, VK_MENU, true);
  EXPECT_EQ(control.GetDisplayText(), L"Ctrl + Alt + ");
  desk->KeyDown(control.m_hWnd, 'Z', true);
  desk->KeyUp(control.m_hWnd, 'Z', true);
  desk->KeyUp(control.m_hWnd, VK_MENU, true);
  desk->KeyUp(control.m_hWnd, VK_CONTROL);
  EXPECT_EQ(control.GetHotKey(), 0x065Au);
  EXPECT_EQ(control.GetHotKeyName(), L"Ctrl + Alt + Z");
  // F10 and Alt combinations arrive as system keys; the control takes them the same way.
  desk->KeyDown(control.m_hWnd, VK_F10, true);
  EXPECT_EQ(control.GetHotKey(), 0x0079u);
}

TEST_F(HotKeyControl, ModifiersAlreadyHeldWhenItGetsTheFocusCount) {
  desk->SetKeyDown(VK_CONTROL, true);
  desk->SetKeyDown(VK_SHIFT, true);
  control.SetFocus();
  desk->KeyDown(control.m_hWnd, 'K');
  EXPECT_EQ(control.GetHotKey(), static_cast<DWORD>(((HOTKEYF_CONTROL | HOTKEYF_SHIFT) << 8) | 'K'));
  desk->SetKeyDown(VK_CONTROL, false);
  desk->SetKeyDown(VK_SHIFT, false);
}

TEST_F(HotKeyControl, AClickTakesTheKeyboardFocus) {
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, L"", kChild, RECT{0, 0, 10, 10}, &parent));
  other.SetFocus();
  EXPECT_FALSE(control.HasFocusFrame());
  desk->Click(control.m_hWnd, POINT{5, 5});
  EXPECT_EQ(GetFocus(), control.m_hWnd);
  EXPECT_EQ(desk->focus, control.m_hWnd);
  EXPECT_TRUE(control.HasFocusFrame());
  other.SetFocus();
  EXPECT_FALSE(control.HasFocusFrame());
}

TEST_F(HotKeyControl, DrawsAWhiteBoxWithTheTextInItsFont) {
  control.SetHotKey(0, 0);
  desk->Pump();
  // No key: the box is white apart from the border and the word for none.
  EXPECT_EQ(desk->PixelAt(control.m_hWnd, 80, 11), 0xFFFFFFFFu);
  EXPECT_NE(desk->PixelAt(control.m_hWnd, 0, 0), 0xFFFFFFFFu);  // border
  const int none = DarkPixels();
  EXPECT_GT(none, 0);
  control.SetHotKey('Z', HOTKEYF_CONTROL | HOTKEYF_ALT);
  desk->Pump();
  const int small = DarkPixels();
  EXPECT_GT(small, none);  // "Ctrl + Alt + Z" has more ink than "无"
  // The same short text in a larger font given with WM_SETFONT.
  control.SetHotKey('Z', 0);
  CFont normal, big;
  normal.CreatePointFont(100, L"Arial");
  big.CreatePointFont(140, L"Arial");
  control.SendMessage(WM_SETFONT, normal.Handle(), TRUE);
  desk->Pump();
  const int normalInk = DarkPixels();
  control.SendMessage(WM_SETFONT, big.Handle(), TRUE);
  desk->Pump();
  EXPECT_GT(DarkPixels(), normalInk);
}

TEST_F(HotKeyControl, TheKeyStaysVisibleWhenTheCombinationIsWiderThanTheBox) {
  CFont font;
  font.CreatePointFont(100, L"Arial");
  control.SendMessage(WM_SETFONT, font.Handle(), TRUE);
  // Ink in the right-hand quarter of the box: the end of the text is drawn there.
  auto inkRight = [&] {
    int n = 0;
    for (int y = 1; y < 21; ++y)
      for (int x = 68; x < 90; ++x) n += (desk->PixelAt(control.m_hWnd, x, y) & 0xFF) < 0x80;
    return n;
  };
  control.SetHotKey(0x22, HOTKEYF_CONTROL | HOTKEYF_SHIFT | HOTKEYF_ALT | HOTKEYF_EXT);  // Page Down
  desk->Pump();
  EXPECT_GT(inkRight(), 0);
  EXPECT_EQ(control.GetDisplayText(), L"Ctrl + Shift + Alt + Page Down");
  control.SetHotKey('Z', 0);
  desk->Pump();
  EXPECT_EQ(inkRight(), 0);  // a short text starts at the left
}
