// The shell side of the backend: hot keys that are taken are refused (in this process and by
// another), the tray icon comes and goes, and the command line keeps text of any language.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "desktop_fixture.h"
#include "hold_hotkey.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "win32/backend/native_window.h"
#include "win32/win32_sdk.h"

#include <commctrl.h>

// The SDK's name for the wide call; ours is the layer's function.
#undef Shell_NotifyIcon

using backend_test::ProbeWnd;
using backend_test::ProgramPath;

namespace {

// Starts this program again with `arguments`; the process handle, or null.
::HANDLE StartSelf(const std::wstring& arguments) {
  // The program path is quoted so that a path with spaces stays one argument; CreateProcessW may
  // write into the command line, which is why it gets the buffer of a non-const string.
  std::wstring line = L"\"" + ProgramPath() + L"\" " + arguments;
  ::STARTUPINFOW si{};
  si.cb = sizeof si;
  ::PROCESS_INFORMATION pi{};
  // Only the process handle is handed back, so the thread handle is closed at once; on failure
  // nothing was opened and null is returned.
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return nullptr;
  ::CloseHandle(pi.hThread);
  return pi.hProcess;
}

::DWORD WaitExit(::HANDLE process) {
  ::DWORD code = 99;
  // The code starts at 99, so a child that is still running after 20 seconds, or a failed wait,
  // reads as 99 and never as success; the handle is closed either way, so the caller must not use
  // it again.
  if (::WaitForSingleObject(process, 20000) == WAIT_OBJECT_0) ::GetExitCodeProcess(process, &code);
  ::CloseHandle(process);
  return code;
}

}  // namespace

TEST(HotKeys, ATakenCombinationIsRefusedAndFreedWhenLetGo) {
  ProbeWnd w;
  ASSERT_TRUE(w.CreateEx(0, L"hot keys", WS_POPUP, platform::RECT{0, 0, 10, 10}, nullptr));
  const platform::UINT mods = MOD_CONTROL | MOD_ALT;
  EXPECT_TRUE(platform::RegisterHotKey(w.m_hWnd, 1, mods, 0x7B));   // Ctrl+Alt+F12
  // A combination is refused even for the same window once it is taken, whatever the id.
  EXPECT_FALSE(platform::RegisterHotKey(w.m_hWnd, 2, mods, 0x7B));  // the same keys under another id
  EXPECT_TRUE(platform::RegisterHotKey(w.m_hWnd, 2, mods, 0x7A));   // other keys are free
  EXPECT_TRUE(platform::UnregisterHotKey(w.m_hWnd, 1));
  EXPECT_TRUE(platform::RegisterHotKey(w.m_hWnd, 3, mods, 0x7B));   // let go, free again
  // A window that goes lets its hot keys go.
  w.DestroyWindow();
  // A fresh window can take both combinations, which shows that destroying the first window
  // released ids 2 and 3.
  ProbeWnd other;
  ASSERT_TRUE(other.CreateEx(0, L"other", WS_POPUP, platform::RECT{0, 0, 10, 10}, nullptr));
  EXPECT_TRUE(platform::RegisterHotKey(other.m_hWnd, 1, mods, 0x7B));
  EXPECT_TRUE(platform::RegisterHotKey(other.m_hWnd, 2, mods, 0x7A));
  other.DestroyWindow();
}

// Both events are manual-reset and start unsignalled, and the child opens them by the same names;
// creating them before the child starts means neither side misses the other's signal.
TEST(HotKeys, ACombinationAnotherProgramHoldsIsRefused) {
  ::HANDLE held = ::CreateEventW(nullptr, TRUE, FALSE, backend_test::kHotKeyHeldEvent);
  ::HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, backend_test::kHotKeyReleaseEvent);
  ASSERT_TRUE(held && release);
  ::HANDLE holder = StartSelf(L"--hold-hotkey");
  ASSERT_NE(holder, nullptr);
  // The child signals `held` only after its RegisterHotKey succeeded; a child that fails exits
  // without signalling, so this wait times out.
  ASSERT_EQ(::WaitForSingleObject(held, 20000), WAIT_OBJECT_0) << "the second program did not take the hot key";
  ProbeWnd w;
  ASSERT_TRUE(w.CreateEx(0, L"refused", WS_POPUP, platform::RECT{0, 0, 10, 10}, nullptr));
  EXPECT_FALSE(platform::RegisterHotKey(w.m_hWnd, 5, backend_test::kHeldModifiers, backend_test::kHeldKey));
  ::SetEvent(release);
  // Exit code 0 means the child held the key and let it go; 2 or 3 would mean it never held it.
  EXPECT_EQ(WaitExit(holder), 0u);
  EXPECT_TRUE(platform::RegisterHotKey(w.m_hWnd, 5, backend_test::kHeldModifiers, backend_test::kHeldKey));
  w.DestroyWindow();
  ::CloseHandle(held);
  ::CloseHandle(release);
}

TEST(Tray, IconIsAddedChangedAndRemovedOnce) {
  ProbeWnd w;
  ASSERT_TRUE(w.CreateEx(0, L"tray", WS_POPUP, platform::RECT{0, 0, 10, 10}, nullptr));
  platform::NOTIFYICONDATA data;
  data.hWnd = w.m_hWnd;
  data.uID = 1;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = WM_USER + 9;
  data.hIcon = 4711;  // no such resource: the system's application icon stands in
  data.szTip = std::wstring(300, L'长');  // longer than the system keeps
  EXPECT_TRUE(platform::Shell_NotifyIcon(NIM_ADD, data));
  // Adding an icon that is already shown, with the same window and id, is refused.
  EXPECT_FALSE(platform::Shell_NotifyIcon(NIM_ADD, data)) << "the same icon twice";
  // Only the tip is named in the flags, so the message and the icon stay as they were.
  data.uFlags = NIF_TIP;
  data.szTip = L"游戏";
  EXPECT_TRUE(platform::Shell_NotifyIcon(NIM_MODIFY, data));
  EXPECT_TRUE(platform::Shell_NotifyIcon(NIM_DELETE, data));
  EXPECT_FALSE(platform::Shell_NotifyIcon(NIM_DELETE, data)) << "removed twice";
  EXPECT_FALSE(platform::Shell_NotifyIcon(NIM_MODIFY, data)) << "changed after removal";
  w.DestroyWindow();
}

TEST(CommandLine, ArgumentsKeepTheirChineseText) {
  wchar_t folder[MAX_PATH];
  ::GetTempPathW(MAX_PATH, folder);
  // GetTempPathW ends in a backslash, so the file name is appended directly; the old file is
  // deleted first so that output from an earlier run cannot pass.
  const std::wstring out = std::wstring(folder) + L"dkmr_backend_args.txt";
  ::DeleteFileW(out.c_str());
  ::HANDLE child = StartSelf(L"--echo-args \"" + out + L"\" 启动 \"游戏 目录\\存档\" plain");
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(WaitExit(child), 0u);
  std::string text;
  // If the child wrote nothing, `text` stays empty and the comparison below fails.
  if (std::FILE* in = ::_wfopen(out.c_str(), L"rb")) {
    char buf[256];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) text.append(buf, n);
    std::fclose(in);
  }
  // The bytes are compared as UTF-8; the quoted argument keeps its space, and the backslash inside
  // it stays literal because no quote follows it.
  EXPECT_EQ(text, "启动\n游戏 目录\\存档\nplain\n");
  ::DeleteFileW(out.c_str());
}

namespace {

// The owner goes in and the tooltip found comes out.
struct FoundTip {
  ::HWND tip = nullptr;
  ::HWND owner = nullptr;
};

// Returning FALSE stops EnumWindows at the first tooltip owned by the given window.
BOOL CALLBACK FindTip(::HWND h, ::LPARAM data) {
  auto* found = reinterpret_cast<FoundTip*>(data);
  wchar_t cls[64] = {};
  ::GetClassNameW(h, cls, 64);
  if (std::wstring(cls) == L"tooltips_class32" && ::GetWindow(h, GW_OWNER) == found->owner) {
    found->tip = h;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

TEST(Tooltip, ShowsTheTextNextToThePointerAndHides) {
  ProbeWnd w;
  w.paint = [](platform::Surface& s) { backend_test::Fill(s, 0xFF808080); };
  ASSERT_TRUE(w.CreateEx(0, L"tips", WS_POPUP, platform::RECT{300, 300, 500, 400}, nullptr));
  w.ShowWindow(SW_SHOW);
  backend_test::RunFor(100);
  ::SetCursorPos(350, 330);
  platform::GetBackend().ShowTooltip(w.m_hWnd, L"清理缓存", true);
  backend_test::RunFor(200);
  FoundTip found;
  // Tooltips are owned by the native window, not by the core's handle.
  found.owner = static_cast<::HWND>(Win32NativeWindow(w.m_hWnd));
  ::EnumWindows(FindTip, reinterpret_cast<::LPARAM>(&found));
  ASSERT_NE(found.tip, nullptr);
  EXPECT_TRUE(::IsWindowVisible(found.tip));
  ::RECT r{};
  ::GetWindowRect(found.tip, &r);
  // The tooltip is expected to appear within 40 pixels to the right of and below the cursor at
  // 350, 330.
  EXPECT_GE(r.left, 350);
  EXPECT_LE(r.left, 350 + 40);
  EXPECT_GE(r.top, 330);
  EXPECT_LE(r.top, 330 + 40);
  wchar_t text[64] = {};
  ::TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // The text is asked for by owner and tool id 1; the 64 passed as the size matches the buffer.
  tool.hwnd = ::GetWindow(found.tip, GW_OWNER);
  tool.uId = 1;
  tool.lpszText = text;
  ::SendMessageW(found.tip, TTM_GETTEXTW, 64, reinterpret_cast<::LPARAM>(&tool));
  EXPECT_EQ(std::wstring(text), L"清理缓存");

  platform::GetBackend().ShowTooltip(w.m_hWnd, L"清理缓存", false);
  backend_test::RunFor(200);
  EXPECT_FALSE(::IsWindowVisible(found.tip));
  w.DestroyWindow();
  // Destroying the owner must also destroy its tooltip.
  EXPECT_FALSE(::IsWindow(found.tip)) << "the tooltip outlived its owner";
}

TEST(Menu, TheChosenCommandIsPostedToTheOwner) {
  ProbeWnd w;
  w.paint = [](platform::Surface& s) { backend_test::Fill(s, 0xFF808080); };
  ASSERT_TRUE(w.CreateEx(0, L"menu owner", WS_POPUP, platform::RECT{300, 450, 500, 550}, nullptr));
  w.ShowWindow(SW_SHOW);
  backend_test::RunFor(100);
  platform::MenuItem menu;
  menu.items.push_back(platform::MenuItem{101, L"显示", {}});
  menu.items.push_back(platform::MenuItem{0, L"", {}});  // a separator
  menu.items.push_back(platform::MenuItem{102, L"退出", {}});
  // The keys wait in the input queue until the menu's own loop reads them: down to the first
  // item, down past the separator to the second, choose it.
  ::INPUT in[6]{};
  // Each key is sent as a press followed by a release, which makes six inputs from three keys.
  const ::WORD keys[3] = {VK_DOWN, VK_DOWN, VK_RETURN};
  for (int i = 0; i < 3; ++i) {
    in[2 * i].type = in[2 * i + 1].type = INPUT_KEYBOARD;
    in[2 * i].ki.wVk = in[2 * i + 1].ki.wVk = keys[i];
    in[2 * i + 1].ki.dwFlags = KEYEVENTF_KEYUP;
  }
  ::SendInput(6, in, sizeof(::INPUT));
  // The menu runs its own loop and reads the keys that were queued before it opened.
  platform::GetBackend().PopupMenu(w.m_hWnd, menu, platform::POINT{320, 470});
  // The chosen command can arrive after the menu closes, so messages are pumped for up to two
  // seconds.
  ASSERT_TRUE(backend_test::RunUntil([&] { return w.Count(WM_COMMAND) > 0; }, 2000));
  // 102 is the id of the second real item, and only one command may come.
  EXPECT_EQ(w.Last(WM_COMMAND)->wParam, 102u);
  EXPECT_EQ(w.Count(WM_COMMAND), 1);
  w.DestroyWindow();
}
