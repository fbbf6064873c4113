// Input from the system's input queue reaches the core's window under the pointer, in its client
// coordinates; a layered window's transparent pixels hand the click to the window behind; keys
// reach the focused window; hot keys come back as WM_HOTKEY.
#include <gtest/gtest.h>

#include <memory>

#include "desktop_fixture.h"
#include "win32/backend/native_window.h"
#include "win32/win32_sdk.h"

using backend_test::Fill;
using backend_test::ProbeWnd;
using backend_test::RunFor;
using backend_test::RunUntil;

namespace {

void MouseTo(int x, int y) { ::SetCursorPos(x, y); }

void Click(int x, int y) {
  MouseTo(x, y);
  ::INPUT in[2]{};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  ::SendInput(2, in, sizeof(::INPUT));
}

void Keys(std::initializer_list<::WORD> vks) {
  std::vector<::INPUT> in;
  for (::WORD vk : vks) {
    ::INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    in.push_back(i);
  }
  for (auto it = vks.end(); it != vks.begin();) {
    ::INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = *--it;
    i.ki.dwFlags = KEYEVENTF_KEYUP;
    in.push_back(i);
  }
  ::SendInput(static_cast<::UINT>(in.size()), in.data(), sizeof(::INPUT));
}

platform::POINT ClientPoint(const platform::MSG& m) {
  return platform::POINT{platform::GET_X_LPARAM(m.lParam), platform::GET_Y_LPARAM(m.lParam)};
}

}  // namespace

TEST(Input, ClicksReachTheWindowUnderThePointerInItsClientCoordinates) {
  ProbeWnd behind, front;
  behind.paint = [](platform::Surface& s) { Fill(s, 0xFF0000FF); };
  ASSERT_TRUE(behind.CreateEx(0, L"behind", WS_POPUP, platform::RECT{100, 500, 400, 700}, nullptr));
  behind.ShowWindow(SW_SHOW);
  RunFor(200);
  ASSERT_TRUE(front.CreateEx(WS_EX_LAYERED, L"front", WS_POPUP, platform::RECT{150, 550, 350, 650}, nullptr));
  platform::Surface picture(200, 100);
  Fill(picture, 0xFFFF0000, platform::RECT{100, 0, 200, 100}, 0);  // the right half is a hole
  ASSERT_TRUE(platform::UpdateLayeredWindow(front.m_hWnd, platform::POINT{150, 550}, platform::SIZE{200, 100}, picture));
  front.ShowWindow(SW_SHOW);
  RunFor(300);

  Click(170, 580);  // opaque part of the layered window
  ASSERT_TRUE(RunUntil([&] { return front.Count(WM_LBUTTONUP) > 0; }, 2000));
  const platform::MSG* down = front.Last(WM_LBUTTONDOWN);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(ClientPoint(*down), (platform::POINT{20, 30}));
  EXPECT_TRUE(down->wParam & MK_LBUTTON);
  EXPECT_GT(front.Count(WM_MOUSEMOVE), 0);
  EXPECT_EQ(behind.Count(WM_LBUTTONDOWN), 0);

  Click(300, 600);  // the hole: the click belongs to the window behind
  ASSERT_TRUE(RunUntil([&] { return behind.Count(WM_LBUTTONUP) > 0; }, 2000));
  down = behind.Last(WM_LBUTTONDOWN);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(ClientPoint(*down), (platform::POINT{200, 100}));
  EXPECT_EQ(front.Count(WM_LBUTTONDOWN), 1);

  // The pointer leaving a window is reported once it has been over it.
  front.seen.clear();
  MouseTo(200, 600);
  RunFor(100);
  MouseTo(900, 900);
  EXPECT_TRUE(RunUntil([&] { return front.Count(WM_MOUSELEAVE) > 0; }, 2000));
  front.DestroyWindow();
  behind.DestroyWindow();
}

TEST(Input, KeysReachTheFocusedWindowAndHotKeysComeBack) {
  ProbeWnd w;
  w.paint = [](platform::Surface& s) { Fill(s, 0xFF808080); };
  ASSERT_TRUE(w.CreateEx(0, L"keys", WS_POPUP, platform::RECT{500, 500, 700, 600}, nullptr));
  w.ShowWindow(SW_SHOW);
  RunFor(100);
  w.SetForegroundWindow();
  w.SetFocus();
  RunFor(100);
  ASSERT_EQ(::GetFocus(), static_cast<::HWND>(Win32NativeWindow(w.m_hWnd)));
  Keys({'K'});
  ASSERT_TRUE(RunUntil([&] { return w.Count(WM_KEYUP) > 0; }, 2000));
  const platform::MSG* key = w.Last(WM_KEYDOWN);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->wParam, static_cast<platform::WPARAM>('K'));

  ASSERT_TRUE(platform::RegisterHotKey(w.m_hWnd, 31, MOD_CONTROL | MOD_ALT, 0x7A));  // F11
  Keys({VK_CONTROL, VK_MENU, VK_F11});
  ASSERT_TRUE(RunUntil([&] { return w.Count(WM_HOTKEY) > 0; }, 2000));
  const platform::MSG* hot = w.Last(WM_HOTKEY);
  EXPECT_EQ(hot->wParam, 31u);
  EXPECT_EQ(LOWORD(hot->lParam), MOD_CONTROL | MOD_ALT);
  EXPECT_EQ(HIWORD(hot->lParam), 0x7Au);
  EXPECT_TRUE(platform::UnregisterHotKey(w.m_hWnd, 31));
  w.DestroyWindow();
}
