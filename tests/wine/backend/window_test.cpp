// Native windows behind the core's windows: pictures on the real screen (layered with a hole, and
// painted), the native handles, and moves, size states and close requests either way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "desktop_fixture.h"
#include "win32/backend/native_window.h"
#include "win32/win32_sdk.h"

using backend_test::Fill;
using backend_test::ProbeWnd;
using backend_test::RunFor;
using backend_test::RunUntil;
using backend_test::ScreenPixel;

namespace {

constexpr std::uint32_t kOpaqueRed = 0xFFFF0000;
constexpr std::uint32_t kOpaqueBlue = 0xFF0000FF;
constexpr std::uint32_t kOpaqueGreen = 0xFF00FF00;
constexpr std::uint32_t kHalfRed = 0x80800000;  // 50 % red, premultiplied

::HWND Native(const platform::CWnd& w) { return static_cast<::HWND>(Win32NativeWindow(w.m_hWnd)); }

bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 6) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) return false;
  }
  return true;
}

// A window painted in one colour by the core's WM_PAINT.
std::unique_ptr<ProbeWnd> PaintedWindow(const platform::RECT& r, std::uint32_t color, const platform::RECT& spot = {},
                                        std::uint32_t spotColor = 0) {
  auto w = std::make_unique<ProbeWnd>();
  w->paint = [=](platform::Surface& s) { Fill(s, color, spot, spotColor); };
  EXPECT_TRUE(w->CreateEx(0, L"painted", WS_POPUP, r, nullptr));
  w->ShowWindow(SW_SHOW);
  w->Invalidate();
  return w;
}

::POINT P(int x, int y) { return ::POINT{x, y}; }

}  // namespace

TEST(LayeredWindow, HoleShowsWhatIsBehindAndLetsThePointerThrough) {
  auto behind = PaintedWindow(platform::RECT{100, 100, 420, 320}, kOpaqueBlue);
  RunFor(300);
  ProbeWnd front;
  ASSERT_TRUE(front.CreateEx(WS_EX_LAYERED, L"layered", WS_POPUP, platform::RECT{150, 150, 350, 270}, nullptr));
  platform::Surface picture(200, 120);
  Fill(picture, kOpaqueRed, platform::RECT{80, 40, 120, 80}, 0);  // the hole: screen 230..270, 190..230
  // A band of half-transparent red at the bottom: blended with what is behind.
  auto* rows = picture.MutableData();
  for (int y = 100; y < 120; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(rows + static_cast<std::size_t>(y) * picture.Stride());
    for (int x = 0; x < 200; ++x) row[x] = kHalfRed;
  }
  picture.MarkDirty();
  ASSERT_TRUE(platform::UpdateLayeredWindow(front.m_hWnd, platform::POINT{150, 150}, platform::SIZE{200, 120}, picture));
  front.ShowWindow(SW_SHOW);
  // On a busy machine the screen catches up late: wait for it (the checks below say what is wrong).
  RunUntil([&] {
    return ScreenPixel(160, 160) == 0xFF0000u && ScreenPixel(250, 210) == 0x0000FFu &&
           ::WindowFromPoint(P(250, 210)) == Native(*behind);
  });

  ASSERT_NE(Native(front), nullptr);
  EXPECT_TRUE(::GetWindowLongPtrW(Native(front), GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_EQ(ScreenPixel(160, 160), 0xFF0000u) << "opaque part";
  EXPECT_EQ(ScreenPixel(250, 210), 0x0000FFu) << "the hole shows the window behind";
  // Half-transparent red: blended with the blue behind where the desktop composes windows (the
  // system does); shown as its premultiplied colour where it cannot (an X server without a
  // compositor). Never the unblended full red, never black.
  const std::uint32_t band = ScreenPixel(200, 260);
  EXPECT_TRUE(Near(band, 0x80007F) || Near(band, 0x800000)) << std::hex << band << " half-transparent band";
  EXPECT_EQ(::WindowFromPoint(P(160, 160)), Native(front));
  EXPECT_EQ(::WindowFromPoint(P(250, 210)), Native(*behind)) << "the hole passes the pointer";

  // A new picture without the hole closes it, for the eye and the pointer.
  Fill(picture, kOpaqueRed);
  ASSERT_TRUE(platform::UpdateLayeredWindow(front.m_hWnd, platform::POINT{150, 150}, platform::SIZE{200, 120}, picture));
  RunUntil([&] { return ScreenPixel(250, 210) == 0xFF0000u && ::WindowFromPoint(P(250, 210)) == Native(front); });
  EXPECT_EQ(ScreenPixel(250, 210), 0xFF0000u);
  EXPECT_EQ(::WindowFromPoint(P(250, 210)), Native(front));
  front.DestroyWindow();
  behind->DestroyWindow();
}

TEST(PaintedWindow, PictureIsOnTheScreenAndPrintsBack) {
  auto w = PaintedWindow(platform::RECT{500, 100, 660, 220}, kOpaqueGreen, platform::RECT{10, 10, 30, 30}, 0xFFFFFFFF);
  ASSERT_TRUE(RunUntil([&] { return w->Count(WM_PAINT) > 0; }));
  RunUntil([&] { return ScreenPixel(500 + 80, 100 + 60) == 0x00FF00u && ScreenPixel(500 + 15, 100 + 15) == 0xFFFFFFu; });
  EXPECT_EQ(ScreenPixel(500 + 80, 100 + 60), 0x00FF00u);
  EXPECT_EQ(ScreenPixel(500 + 15, 100 + 15), 0xFFFFFFu);

  // The window prints its last picture into another device context.
  ::HDC screen = ::GetDC(nullptr);
  ::HDC mem = ::CreateCompatibleDC(screen);
  ::HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 160, 120);
  ::ReleaseDC(nullptr, screen);
  ::HGDIOBJ old = ::SelectObject(mem, bitmap);
  EXPECT_TRUE(::PrintWindow(Native(*w), mem, 0));
  EXPECT_EQ(::GetPixel(mem, 80, 60), RGB(0, 255, 0));
  EXPECT_EQ(::GetPixel(mem, 15, 15), RGB(255, 255, 255));
  ::SelectObject(mem, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(mem);

  // A changed picture reaches the screen.
  w->paint = [](platform::Surface& s) { Fill(s, kOpaqueBlue); };
  w->Invalidate();
  RunUntil([&] { return ScreenPixel(500 + 15, 100 + 15) == 0x0000FFu; });
  EXPECT_EQ(ScreenPixel(500 + 15, 100 + 15), 0x0000FFu);
  w->DestroyWindow();
}

TEST(NativeWindows, EachCoreWindowHasItsOwnAndChildrenSitInTheirParent) {
  ProbeWnd parent, child;
  ASSERT_TRUE(parent.CreateEx(0, L"parent", WS_POPUP | WS_CLIPCHILDREN, platform::RECT{40, 400, 340, 600}, nullptr));
  ASSERT_TRUE(child.CreateEx(0, L"", WS_CHILD | WS_VISIBLE, platform::RECT{20, 30, 120, 90}, &parent));
  const ::HWND p = Native(parent), c = Native(child);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(p, c);
  EXPECT_EQ(Win32CoreWindow(p), parent.m_hWnd);
  EXPECT_EQ(Win32CoreWindow(c), child.m_hWnd);
  EXPECT_EQ(Win32CoreWindow(::GetDesktopWindow()), nullptr);
  EXPECT_EQ(::GetParent(c), p);
  EXPECT_TRUE(::GetWindowLongW(c, GWL_STYLE) & WS_CHILD);

  ::RECT r{};
  ::GetWindowRect(p, &r);
  EXPECT_EQ((std::vector<long>{r.left, r.top, r.right, r.bottom}), (std::vector<long>{40, 400, 340, 600}));
  ::GetWindowRect(c, &r);
  ::MapWindowPoints(nullptr, p, reinterpret_cast<::POINT*>(&r), 2);
  EXPECT_EQ((std::vector<long>{r.left, r.top, r.right, r.bottom}), (std::vector<long>{20, 30, 120, 90}));

  // The core moves both; the native windows follow.
  parent.MoveWindow(60, 420, 280, 180);
  child.MoveWindow(5, 6, 50, 40);
  ::GetWindowRect(p, &r);
  EXPECT_EQ((std::vector<long>{r.left, r.top, r.right, r.bottom}), (std::vector<long>{60, 420, 340, 600}));
  ::GetWindowRect(c, &r);
  ::MapWindowPoints(nullptr, p, reinterpret_cast<::POINT*>(&r), 2);
  EXPECT_EQ((std::vector<long>{r.left, r.top, r.right, r.bottom}), (std::vector<long>{5, 6, 55, 46}));

  const platform::HWND childHandle = child.m_hWnd;
  child.DestroyWindow();
  EXPECT_EQ(Win32NativeWindow(childHandle), nullptr);
  EXPECT_FALSE(::IsWindow(c));
  EXPECT_EQ(Win32CoreWindow(c), nullptr);
  parent.DestroyWindow();
  EXPECT_FALSE(::IsWindow(p));
}

TEST(NativeWindows, SystemMovesStatesAndCloseRequestsReachTheCore) {
  ProbeWnd w;
  ASSERT_TRUE(w.CreateEx(0, L"moved", WS_POPUP, platform::RECT{700, 300, 900, 420}, nullptr));
  w.ShowWindow(SW_SHOW);
  RunFor(100);
  const ::HWND n = Native(w);
  ASSERT_NE(n, nullptr);

  // Moved and sized by someone else (the user, the system).
  ::SetWindowPos(n, nullptr, 710, 320, 150, 100, SWP_NOZORDER | SWP_NOACTIVATE);
  RunFor(100);
  platform::RECT r{};
  w.GetWindowRect(&r);
  EXPECT_EQ(r, (platform::RECT{710, 320, 860, 420}));

  ::ShowWindow(n, SW_MINIMIZE);
  ASSERT_TRUE(RunUntil([&] { return w.IsIconic() != FALSE; }, 2000));
  ::ShowWindow(n, SW_RESTORE);
  ASSERT_TRUE(RunUntil([&] { return w.IsIconic() == FALSE; }, 2000));

  // The close box, Alt+F4 or the task bar: the window object decides, the window stays for now.
  w.seen.clear();
  ::PostMessageW(n, WM_CLOSE, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return w.Count(WM_CLOSE) > 0; }, 2000));
  w.DestroyWindow();
}

TEST(NativeWindows, AForeignWindowInsideAChildFillsItAsItIsSized) {
  ProbeWnd parent, host;
  ASSERT_TRUE(parent.CreateEx(0, L"host parent", WS_POPUP | WS_CLIPCHILDREN, platform::RECT{100, 100, 500, 400}, nullptr));
  ASSERT_TRUE(host.CreateEx(0, L"", WS_CHILD | WS_VISIBLE, platform::RECT{10, 10, 210, 160}, &parent));
  // A control of the system's own stands in for the browser control.
  const ::HWND inner = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150, Native(host), nullptr,
                                         ::GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(Win32CoreWindow(inner), nullptr);
  host.MoveWindow(20, 30, 300, 250);
  ::RECT r{};
  ::GetClientRect(inner, &r);
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.bottom, 250);
  host.DestroyWindow();
  EXPECT_FALSE(::IsWindow(inner));
  parent.DestroyWindow();
}
