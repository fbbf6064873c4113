// The current user's registry through the system's registry functions.
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "win32/win32_sdk.h"

using namespace platform;

namespace {

// Our numbers, not the system's types of the same names.
using BYTE = platform::BYTE;
using DWORD = platform::DWORD;
using HKEY = platform::HKEY;
using LONG = platform::LONG;

// Every key of these tests lives under this one below the current user. The fixture deletes it
// before and after each test, so each run starts without it.
const std::wstring kBase = L"Software\\DkmrServicesTest";

LONG SetString(HKEY key, const std::wstring& name, const std::wstring& value, bool withZero) {
  const DWORD bytes = static_cast<DWORD>((value.size() + (withZero ? 1 : 0)) * sizeof(wchar_t));
  return platform::RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes);
}

class WinRegistry : public ::testing::Test {
 protected:
  // The result is ignored because the key usually does not exist yet.
  void SetUp() override { platform::RegDeleteTree(platform::HKEY_CURRENT_USER, kBase); }
  void TearDown() override { platform::RegDeleteTree(platform::HKEY_CURRENT_USER, kBase); }
};

TEST_F(WinRegistry, WritesReadsAndDeletesATree) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(platform::RegCreateKeyEx(platform::HKEY_CURRENT_USER, kBase + L"\\Uninstall\\游戏", 0, nullptr,
                                     REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                     &disposition),
            ERROR_SUCCESS);
  // The first create makes both the Uninstall key and the key below it, and reports the key as
  // new.
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  EXPECT_EQ(SetString(key, L"DisplayName", L"卸载游戏", true), ERROR_SUCCESS);
  EXPECT_EQ(SetString(key, L"NoZero", L"C:\\dkmr\\unists.exe", false), ERROR_SUCCESS);
  const DWORD one = 1;
  EXPECT_EQ(platform::RegSetValueEx(key, L"NoModify", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
            ERROR_SUCCESS);
  // A REG_DWORD given only 2 bytes is refused with invalid parameter.
  EXPECT_EQ(platform::RegSetValueEx(key, L"Bad", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 2),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(platform::RegCloseKey(key), ERROR_SUCCESS);

  // Read back through the layer and through the system directly.
  ASSERT_EQ(platform::RegCreateKeyEx(platform::HKEY_CURRENT_USER, kBase + L"\\Uninstall\\游戏", 0, nullptr, 0,
                                     KEY_READ, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  // Creating a key that exists opens it and reports that it was opened.
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  platform::RegCloseKey(key);
  ASSERT_EQ(platform::RegOpenKeyEx(platform::HKEY_CURRENT_USER, kBase + L"\\Uninstall\\游戏", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  std::wstring value;
  EXPECT_EQ(platform::RegQueryStringValue(key, L"DisplayName", &value), ERROR_SUCCESS);
  EXPECT_EQ(value, L"卸载游戏");
  EXPECT_EQ(platform::RegQueryStringValue(key, L"NoZero", &value), ERROR_SUCCESS);
  EXPECT_EQ(value, L"C:\\dkmr\\unists.exe");
  EXPECT_EQ(platform::RegQueryStringValue(key, L"Missing", &value), ERROR_FILE_NOT_FOUND);
  // A DWORD value asked for as a string gives invalid parameter, not a conversion.
  EXPECT_EQ(platform::RegQueryStringValue(key, L"NoModify", &value), ERROR_INVALID_PARAMETER);  // not a string
  platform::RegCloseKey(key);

  wchar_t raw[64] = {};
  ::DWORD size = sizeof raw;
  ::DWORD type = 0;
  // The system's own call is used here to see the bytes as stored, past whatever the layer does on
  // reading.
  ASSERT_EQ(::RegGetValueW(reinterpret_cast<::HKEY>(platform::HKEY_CURRENT_USER),
                           (kBase + L"\\Uninstall\\游戏").c_str(), L"NoZero", RRF_RT_ANY, &type, raw, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<::DWORD>(REG_SZ));
  EXPECT_EQ(std::wstring(raw), L"C:\\dkmr\\unists.exe");
  // NoZero was handed over as 36 bytes without a terminator, yet 38 bytes come back, so the layer
  // added the terminator when writing.
  EXPECT_EQ(size, (std::wstring(raw).size() + 1) * sizeof(wchar_t));  // stored with its zero

  EXPECT_EQ(platform::RegDeleteTree(platform::HKEY_CURRENT_USER, kBase), ERROR_SUCCESS);
  // After the tree is deleted, opening fails and sets the out key to null; a second delete gives
  // file not found.
  EXPECT_EQ(platform::RegOpenKeyEx(platform::HKEY_CURRENT_USER, kBase, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  EXPECT_EQ(platform::RegDeleteTree(platform::HKEY_CURRENT_USER, kBase), ERROR_FILE_NOT_FOUND);
}

TEST_F(WinRegistry, RefusesWhatWouldHarmTheRoot) {
  HKEY key = nullptr;
  // An empty subkey names the root itself, so it is refused rather than clearing everything under
  // the current user.
  EXPECT_EQ(platform::RegDeleteTree(platform::HKEY_CURRENT_USER, L""), ERROR_INVALID_PARAMETER);
  // A null root, a null out key, and closing a null key are each refused without touching the
  // registry.
  EXPECT_EQ(platform::RegOpenKeyEx(nullptr, kBase, 0, KEY_READ, &key), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(platform::RegCreateKeyEx(platform::HKEY_CURRENT_USER, kBase, 0, nullptr, 0, KEY_WRITE, nullptr,
                                     nullptr, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(platform::RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
  // The root is still there and usable.
  ASSERT_EQ(platform::RegOpenKeyEx(platform::HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &key), ERROR_SUCCESS);
  platform::RegCloseKey(key);
}

}  // namespace
