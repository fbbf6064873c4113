// The shell side of the backend: hot keys that are taken are refused (in this process and by
// another), the tray icon comes and goes, and the command line keeps text of any language.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "desktop_fixture.h"
#include "hold_hotkey.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "win32/win32_sdk.h"

// The SDK's name for the wide call; ours is the layer's function.
#undef Shell_NotifyIcon

using backend_test::ProbeWnd;
using backend_test::ProgramPath;

namespace {

// Starts this program again with `arguments`; the process handle, or null.
::HANDLE StartSelf(const std::wstring& arguments) {
  std::wstring line = L"\"" + ProgramPath() + L"\" " + arguments;
  ::STARTUPINFOW si{};
  si.cb = sizeof si;
  ::PROCESS_INFORMATION pi{};
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return nullptr;
  ::CloseHandle(pi.hThread);
  return pi.hProcess;
}

::DWORD WaitExit(::HANDLE process) {
  ::DWORD code = 99;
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
  EXPECT_FALSE(platform::RegisterHotKey(w.m_hWnd, 2, mods, 0x7B));  // the same keys under another id
  EXPECT_TRUE(platform::RegisterHotKey(w.m_hWnd, 2, mods, 0x7A));   // other keys are free
  EXPECT_TRUE(platform::UnregisterHotKey(w.m_hWnd, 1));
  EXPECT_TRUE(platform::RegisterHotKey(w.m_hWnd, 3, mods, 0x7B));   // let go, free again
  // A window that goes lets its hot keys go.
  w.DestroyWindow();
  ProbeWnd other;
  ASSERT_TRUE(other.CreateEx(0, L"other", WS_POPUP, platform::RECT{0, 0, 10, 10}, nullptr));
  EXPECT_TRUE(platform::RegisterHotKey(other.m_hWnd, 1, mods, 0x7B));
  EXPECT_TRUE(platform::RegisterHotKey(other.m_hWnd, 2, mods, 0x7A));
  other.DestroyWindow();
}

TEST(HotKeys, ACombinationAnotherProgramHoldsIsRefused) {
  ::HANDLE held = ::CreateEventW(nullptr, TRUE, FALSE, backend_test::kHotKeyHeldEvent);
  ::HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, backend_test::kHotKeyReleaseEvent);
  ASSERT_TRUE(held && release);
  ::HANDLE holder = StartSelf(L"--hold-hotkey");
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(::WaitForSingleObject(held, 20000), WAIT_OBJECT_0) << "the second program did not take the hot key";
  ProbeWnd w;
  ASSERT_TRUE(w.CreateEx(0, L"refused", WS_POPUP, platform::RECT{0, 0, 10, 10}, nullptr));
  EXPECT_FALSE(platform::RegisterHotKey(w.m_hWnd, 5, backend_test::kHeldModifiers, backend_test::kHeldKey));
  ::SetEvent(release);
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
  EXPECT_FALSE(platform::Shell_NotifyIcon(NIM_ADD, data)) << "the same icon twice";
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
  const std::wstring out = std::wstring(folder) + L"dkmr_backend_args.txt";
  ::DeleteFileW(out.c_str());
  ::HANDLE child = StartSelf(L"--echo-args \"" + out + L"\" 启动 \"游戏 目录\\存档\" plain");
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(WaitExit(child), 0u);
  std::string text;
  if (std::FILE* in = ::_wfopen(out.c_str(), L"rb")) {
    char buf[256];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) text.append(buf, n);
    std::fclose(in);
  }
  EXPECT_EQ(text, "启动\n游戏 目录\\存档\nplain\n");
  ::DeleteFileW(out.c_str());
}
