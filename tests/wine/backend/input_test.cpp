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

// The pointer moves first, then press and release go in one SendInput call, so both land at the
// same point with no other input between them.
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
  // Keys are released in reverse order. {VK_CONTROL, VK_MENU, VK_F11} gives Ctrl, Alt, F11 down,
  // then F11, Alt, Ctrl up, so a hot key sees its modifiers still held.
  for (auto it = vks.end(); it != vks.begin();) {
    ::INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = *--it;
    i.ki.dwFlags = KEYEVENTF_KEYUP;
    in.push_back(i);
  }
  ::SendInput(static_cast<::UINT>(in.size()), in.data(), sizeof(::INPUT));
}

// Mouse messages pack the client point into lParam, x in the low word and y in the high word.
platform::POINT ClientPoint(const platform::MSG& m) {
  return platform::POINT{platform::GET_X_LPARAM(m.lParam), platform::GET_Y_LPARAM(m.lParam)};
}

// Shows a top-level window and waits until it is on screen where it was made. A window manager may
// place a new window itself, later on a busy machine; pointer input aimed at the window would then
// miss it.
bool ShowAt(platform::CWnd& w, const platform::RECT& r) {
  w.ShowWindow(SW_SHOW);
  // The check uses the native window's rectangle, because a window manager's own placement shows
  // there. Each miss moves the window back and lets the loop run again, up to RunUntil's default
  // 3000 ms.
  const ::HWND native = static_cast<::HWND>(Win32NativeWindow(w.m_hWnd));
  return RunUntil([&] {
    ::RECT at{};
    ::GetWindowRect(native, &at);
    if (at.left == r.left && at.top == r.top && at.right == r.right && at.bottom == r.bottom) return true;
    w.MoveWindow(r);
    return false;
  });
}

}  // namespace

TEST(Input, ClicksReachTheWindowUnderThePointerInItsClientCoordinates) {
  ProbeWnd behind, front;
  behind.paint = [](platform::Surface& s) { Fill(s, 0xFF0000FF); };
  ASSERT_TRUE(behind.CreateEx(0, L"behind", WS_POPUP, platform::RECT{100, 500, 400, 700}, nullptr));
  ASSERT_TRUE(ShowAt(behind, platform::RECT{100, 500, 400, 700}));
  RunFor(200);
  ASSERT_TRUE(front.CreateEx(WS_EX_LAYERED, L"front", WS_POPUP, platform::RECT{150, 550, 350, 650}, nullptr));
  platform::Surface picture(200, 100);
  // The surface is 200×100 in window pixels. Alpha 0 over local x 100..199 means screen x 250..349
  // of `front` lets clicks through.
  Fill(picture, 0xFFFF0000, platform::RECT{100, 0, 200, 100}, 0);  // the right half is a hole
  ASSERT_TRUE(platform::UpdateLayeredWindow(front.m_hWnd, platform::POINT{150, 550}, platform::SIZE{200, 100}, picture));
  front.ShowWindow(SW_SHOW);
  RunFor(300);

  // The click at (170,580) minus front's origin (150,550) is the client point (20,30) checked
  // below.
  Click(170, 580);  // opaque part of the layered window
  ASSERT_TRUE(RunUntil([&] { return front.Count(WM_LBUTTONUP) > 0; }, 2000));
  const platform::MSG* down = front.Last(WM_LBUTTONDOWN);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(ClientPoint(*down), (platform::POINT{20, 30}));
  EXPECT_TRUE(down->wParam & MK_LBUTTON);
  EXPECT_GT(front.Count(WM_MOUSEMOVE), 0);
  EXPECT_EQ(behind.Count(WM_LBUTTONDOWN), 0);

  // The click at (300,600) minus behind's origin (100,500) is the client point (200,100).
  Click(300, 600);  // the hole: the click belongs to the window behind
  ASSERT_TRUE(RunUntil([&] { return behind.Count(WM_LBUTTONUP) > 0; }, 2000));
  down = behind.Last(WM_LBUTTONDOWN);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(ClientPoint(*down), (platform::POINT{200, 100}));
  // `front` keeps its single press from the first click; the click through the hole never reached
  // it.
  EXPECT_EQ(front.Count(WM_LBUTTONDOWN), 1);

  // The pointer leaving a window is reported once it has been over it.
  front.seen.clear();
  // (200,600) is local (50,50) of `front`, inside its opaque half, so the pointer is over it
  // before it leaves.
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
  // Focus is checked on the native handle; if the foreground request were refused, the keys would
  // go to another window.
  ASSERT_EQ(::GetFocus(), static_cast<::HWND>(Win32NativeWindow(w.m_hWnd)));
  Keys({'K'});
  ASSERT_TRUE(RunUntil([&] { return w.Count(WM_KEYUP) > 0; }, 2000));
  const platform::MSG* key = w.Last(WM_KEYDOWN);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->wParam, static_cast<platform::WPARAM>('K'));

  // Hot key id 31 is Ctrl+Alt+F11. WM_HOTKEY returns the id in wParam, the modifiers in the low
  // word of lParam and the key in the high word.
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

namespace {

// The press goes without a release, so a test can move the pointer while the button is held.
void Press(int x, int y) {
  MouseTo(x, y);
  ::INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  ::SendInput(1, &in, sizeof(::INPUT));
}

void Release() {
  ::INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  ::SendInput(1, &in, sizeof(::INPUT));
}

// A window that hands the pointer to a drag of the backend when pressed.
class DragProbe : public ProbeWnd {
 public:
  platform::SizeEdge edge = platform::SizeEdge::NoEdge;  // NoEdge: move drag, else the edge to size by
  // The drag starts from the button-down. The backend then takes the pointer, which is why the
  // later release must not reach the window as WM_LBUTTONUP.
  void OnLButtonDown(platform::UINT, platform::POINT) override {
    if (edge != platform::SizeEdge::NoEdge) platform::GetBackend().BeginResizeDrag(m_hWnd, edge);
    else platform::GetBackend().BeginMoveDrag(m_hWnd);
  }
};

}  // namespace

TEST(Input, APressedButtonKeepsThePointerUntilReleased) {
  ProbeWnd w;
  w.paint = [](platform::Surface& s) { Fill(s, 0xFF404040); };
  ASSERT_TRUE(w.CreateEx(0, L"capture", WS_POPUP, platform::RECT{800, 100, 900, 200}, nullptr));
  ASSERT_TRUE(ShowAt(w, platform::RECT{800, 100, 900, 200}));
  RunFor(200);
  Press(850, 150);
  ASSERT_TRUE(RunUntil([&] { return w.Count(WM_LBUTTONDOWN) > 0; }, 2000));
  MouseTo(1000, 300);  // outside the window
  RunFor(100);
  Release();
  ASSERT_TRUE(RunUntil([&] { return w.Count(WM_LBUTTONUP) > 0; }, 2000)) << "the release outside was lost";
  // The release at (1000,300) minus the window origin (800,100) is (200,200), outside the 100×100
  // client. It arrives only because the pressed button kept the pointer.
  EXPECT_EQ(ClientPoint(*w.Last(WM_LBUTTONUP)), (platform::POINT{200, 200}));
  EXPECT_EQ(::GetCapture(), nullptr) << "the pointer stays taken after the release";
  w.DestroyWindow();
}

TEST(Input, ChildMovesInsideItsParentAndTopLevelSizesByItsEdge) {
  ProbeWnd parent;
  DragProbe child;
  parent.paint = [](platform::Surface& s) { Fill(s, 0xFF202020); };
  child.paint = [](platform::Surface& s) { Fill(s, 0xFFC0C0C0); };
  ASSERT_TRUE(parent.CreateEx(0, L"drag parent", WS_POPUP | WS_CLIPCHILDREN, platform::RECT{600, 300, 1000, 600}, nullptr));
  ASSERT_TRUE(child.CreateEx(0, L"", WS_CHILD | WS_VISIBLE, platform::RECT{50, 40, 150, 100}, &parent));
  ASSERT_TRUE(ShowAt(parent, platform::RECT{600, 300, 1000, 600}));
  RunFor(200);
  // The child sits at screen (650,340)-(750,400), so (660,350) presses inside it. The moves add
  // +30,+20 in total, putting the child at client (80,60)-(180,120).
  Press(600 + 60, 300 + 50);
  RunFor(100);
  MouseTo(600 + 75, 300 + 60);
  RunFor(100);
  MouseTo(600 + 90, 300 + 70);
  RunFor(100);
  Release();
  RunFor(200);
  platform::RECT r{};
  child.GetWindowRect(&r);
  // Each pair of RECT fields is converted as a POINT, top-left then bottom-right.
  parent.ScreenToClient(reinterpret_cast<platform::POINT*>(&r.left));
  parent.ScreenToClient(reinterpret_cast<platform::POINT*>(&r.right));
  EXPECT_EQ(r, (platform::RECT{80, 60, 180, 120}));
  ::RECT native{};
  ::GetWindowRect(static_cast<::HWND>(Win32NativeWindow(child.m_hWnd)), &native);
  EXPECT_EQ(native.left, 600 + 80);
  EXPECT_EQ(native.top, 300 + 60);
  EXPECT_EQ(child.Count(WM_LBUTTONUP), 0) << "the drag's release reached the window";

  // The parent sized by its bottom-right corner, held to its minimum size.
  DragProbe corner;
  corner.edge = platform::SizeEdge::BottomRight;
  // The corner child is the 20×20 square at the parent's bottom-right.
  ASSERT_TRUE(corner.CreateEx(0, L"", WS_CHILD | WS_VISIBLE, platform::RECT{380, 280, 400, 300}, &parent));
  // A minimum of 300×250 is set before the drag. Growing 400×300 by +30,+40 gives 430×340, which
  // is above the minimum.
  platform::GetBackend().SetMinTrackSize(parent.m_hWnd, platform::SIZE{300, 250});
  RunFor(100);
  // The press at (990,590) lands inside the corner child, screen (980,580)-(1000,600).
  Press(600 + 390, 300 + 290);
  RunFor(100);
  MouseTo(600 + 420, 300 + 330);
  RunFor(100);
  Release();
  RunFor(200);
  parent.GetWindowRect(&r);
  EXPECT_EQ(r, (platform::RECT{600, 300, 1030, 640}));
  corner.DestroyWindow();
  child.DestroyWindow();
  parent.DestroyWindow();
}

TEST(Input, ATopLevelMovesWithThePointer) {
  DragProbe w;
  w.paint = [](platform::Surface& s) { Fill(s, 0xFF606060); };
  ASSERT_TRUE(w.CreateEx(0, L"moved by the pointer", WS_POPUP, platform::RECT{200, 200, 400, 300}, nullptr));
  ASSERT_TRUE(ShowAt(w, platform::RECT{200, 200, 400, 300}));
  RunFor(200);
  Press(250, 250);
  RunFor(150);
  // Four steps of +10,+5 end at (290,270), which is +40,+20 from the press, so the window ends at
  // (240,220).
  for (int step = 1; step <= 4; ++step) {
    MouseTo(250 + 10 * step, 250 + 5 * step);
    RunFor(80);
  }
  Release();
  RunFor(300);
  platform::RECT r{};
  w.GetWindowRect(&r);
  EXPECT_EQ(r, (platform::RECT{240, 220, 440, 320}));
  ::RECT native{};
  ::GetWindowRect(static_cast<::HWND>(Win32NativeWindow(w.m_hWnd)), &native);
  EXPECT_EQ(native.left, 240);
  EXPECT_EQ(native.top, 220);
  w.DestroyWindow();
}

TEST(Input, ALoneAltDoesNotTakeTheNextKey) {
  ProbeWnd w;
  w.paint = [](platform::Surface& s) { Fill(s, 0xFF808080); };
  ASSERT_TRUE(w.CreateEx(0, L"alt", WS_POPUP, platform::RECT{500, 650, 700, 750}, nullptr));
  w.ShowWindow(SW_SHOW);
  RunFor(100);
  w.SetForegroundWindow();
  w.SetFocus();
  RunFor(100);
  // Alt alone is pressed and released. The next key must still arrive as itself, not be swallowed
  // by anything Alt started.
  Keys({VK_MENU});
  RunFor(100);
  Keys({'J'});
  ASSERT_TRUE(RunUntil([&] { return w.Count(WM_KEYUP) > 0; }, 2000)) << "the key after Alt was lost";
  EXPECT_EQ(w.Last(WM_KEYUP)->wParam, static_cast<platform::WPARAM>('J'));
  w.DestroyWindow();
}
