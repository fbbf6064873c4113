// The control's features for the program: set under the name the program runs as, before its first
// control, so that pages get the newest document mode. A renamed copy of this very program shows
// that the name is the one it runs as.
#include "product_headers.h"
#include "win32/win32_sdk.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "browser_fixture.h"
#include "win32/browser/browser_features.h"

namespace win32 = platform::win32;

namespace browser_test {
namespace {

// The system's current-user root (the SDK's name for it is taken by the layer's).
const ::HKEY kCurrentUser = reinterpret_cast<::HKEY>(static_cast<std::uintptr_t>(0x80000001u));

// The value of feature `feature` for program `name`; nullopt when there is none.
std::optional<::DWORD> Feature(const wchar_t* feature, const std::wstring& name) {
  const std::wstring key = std::wstring(win32::kFeatureControlKey) + L"\\" + feature;
  ::DWORD value = 0, size = sizeof(value), type = 0;
  if (::RegGetValueW(kCurrentUser, key.c_str(), name.c_str(), RRF_RT_ANY, &type, &value, &size) != ERROR_SUCCESS)
    return std::nullopt;
  if (type != REG_DWORD) return std::nullopt;
  return value;
}

void Forget(const std::wstring& name) {
  for (const wchar_t* feature : {L"FEATURE_BROWSER_EMULATION", L"FEATURE_GPU_RENDERING"}) {
    const std::wstring key = std::wstring(win32::kFeatureControlKey) + L"\\" + feature;
    ::RegDeleteKeyValueW(kCurrentUser, key.c_str(), name.c_str());
  }
}

std::wstring ThisProgram() {
  wchar_t path[MAX_PATH * 2] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
  return path;
}

TEST(ProgramFileName, IsTheLastPartOfThePath) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"C:\\Users\\p\\AppData\\Roaming\\playden\\dkmrhold\\Zorvikdkmr.exe", L"Zorvikdkmr.exe"},
      {L"C:\\Downloads\\abc_123.exe", L"abc_123.exe"},
      {L"\\\\?\\C:\\long path\\x.y\\game.EXE", L"game.EXE"},
      {L"Z:/tmp/run/client.exe", L"client.exe"},
      {L"client.exe", L"client.exe"},
      {L"C:\\folder\\", L""},
      {L"", L""},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(win32::ProgramFileName(path), name) << path;
}

class BrowserFeatures : public WebBrowserFixture {};

// The test program itself runs as browser_win32_tests.exe (or as a renamed copy, below).
TEST_F(BrowserFeatures, AreSetUnderTheRunningNameBeforeTheFirstControl) {
  const std::wstring name = win32::ProgramFileName(ThisProgram());
  Forget(name);
  ASSERT_FALSE(Feature(L"FEATURE_BROWSER_EMULATION", name));
  CreateBrowser(kWebDlgBrowser);
  ASSERT_TRUE(View());
  EXPECT_EQ(Feature(L"FEATURE_BROWSER_EMULATION", name), std::optional<::DWORD>(11001));
  EXPECT_EQ(Feature(L"FEATURE_GPU_RENDERING", name), std::optional<::DWORD>(1));
}

TEST_F(BrowserFeatures, ARenamedCopyGetsThemUnderItsNewName) {
  const std::wstring self = ThisProgram();
  if (win32::ProgramFileName(self) != L"browser_win32_tests.exe") GTEST_SKIP() << "this is the renamed copy";
  wchar_t temp[MAX_PATH] = {};
  ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
  const std::wstring folder = std::wstring(temp) + L"dkmr_features_" + std::to_wstring(::GetCurrentProcessId());
  ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
  const std::wstring copy = folder + L"\\abc_123.exe";
  ASSERT_TRUE(::CopyFileW(self.c_str(), copy.c_str(), TRUE));
  Forget(L"abc_123.exe");
  Forget(L"browser_win32_tests.exe");

  std::wstring command = L"\"" + copy + L"\" --gtest_filter=BrowserFeatures.AreSetUnderTheRunningNameBeforeTheFirstControl";
  ::STARTUPINFOW si{};
  si.cb = sizeof(si);
  ::PROCESS_INFORMATION pi{};
  ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi));
  EXPECT_EQ(::WaitForSingleObject(pi.hProcess, 120000), WAIT_OBJECT_0);
  ::DWORD code = 1;
  ::GetExitCodeProcess(pi.hProcess, &code);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  EXPECT_EQ(code, 0u) << "the copy's own test failed";
  EXPECT_EQ(Feature(L"FEATURE_BROWSER_EMULATION", L"abc_123.exe"), std::optional<::DWORD>(11001));
  EXPECT_EQ(Feature(L"FEATURE_GPU_RENDERING", L"abc_123.exe"), std::optional<::DWORD>(1));
  // Only the name the copy ran as: nothing under this program's name.
  EXPECT_FALSE(Feature(L"FEATURE_BROWSER_EMULATION", L"browser_win32_tests.exe"));
  Forget(L"abc_123.exe");
  ::DeleteFileW(copy.c_str());
  ::RemoveDirectoryW(folder.c_str());
}

}  // namespace
}  // namespace browser_test
