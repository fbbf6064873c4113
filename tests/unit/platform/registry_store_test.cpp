// The registry store file through the registry functions: a store that cannot be read is never
// written over, the store never grows past what can be read back, and deep or wide stores keep
// every key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/registry.h"
#include "scratch.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

LONG SetText(const std::wstring& keyPath, const std::wstring& name, const std::wstring& text) {
  HKEY key = nullptr;
  LONG r = RegCreateKeyEx(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
  if (r != ERROR_SUCCESS) return r;
  r = RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                    static_cast<DWORD>(text.size() * sizeof(wchar_t)));
  RegCloseKey(key);
  return r;
}

std::wstring GetText(const std::wstring& keyPath, const std::wstring& name) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return L"<no key>";
  std::wstring value;
  LONG r = RegQueryStringValue(key, name, &value);
  RegCloseKey(key);
  return r == ERROR_SUCCESS ? value : L"<no value>";
}

// Every registry change on a store that cannot be read, and the store after it.
void ExpectNoChangeGoesThrough(const fs::path& store, const char* what) {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, L"Software\\New", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_REGISTRY_IO_FAILED)
      << what;
  EXPECT_EQ(key, nullptr) << what;
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, L"Software"), ERROR_REGISTRY_IO_FAILED) << what;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Kept", 0, KEY_READ, &key), ERROR_REGISTRY_IO_FAILED)
      << what;
}

TEST(RegistryStore, StoreThatCannotBeReadIsNeverWrittenOver) {
  // Over the size limit: a store of 17 MiB holding a key at its start.
  {
    ScratchHome home;
    ASSERT_EQ(SetText(L"Software\\Kept", L"v", L"mine"), ERROR_SUCCESS);
    std::string before = ReadAll(home.store());
    before += "\n; " + std::string(17u << 20, 'p') + "\n";
    std::ofstream(home.store(), std::ios::binary) << before;
    ExpectNoChangeGoesThrough(home.store(), "oversized");
    HKEY kept = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, L"Software\\Kept", 0, nullptr, 0, KEY_WRITE, nullptr, &kept, nullptr),
              ERROR_REGISTRY_IO_FAILED);
    EXPECT_EQ(ReadAll(home.store()), before);
  }
  // A read error: the store's name is taken by a folder.
  {
    ScratchHome home;
    fs::create_directories(home.store());
    ExpectNoChangeGoesThrough(home.store(), "read error");
    EXPECT_TRUE(fs::is_directory(home.store()));
  }
}

TEST(RegistryStore, StoreNeverGrowsPastWhatCanBeReadBack) {
  ScratchHome home;
  ASSERT_EQ(SetText(L"Software\\Kept", L"v", L"mine"), ERROR_SUCCESS);
  const std::wstring big(17u << 20, L'x');  // 17 MiB of UTF-8: the store could not be read back
  EXPECT_EQ(SetText(L"Software\\Big", L"v", big), ERROR_NOT_ENOUGH_QUOTA);
  EXPECT_LT(fs::file_size(home.store()), 4096u);
  EXPECT_EQ(GetText(L"Software\\Big", L"v"), L"<no value>");
  EXPECT_EQ(GetText(L"Software\\Kept", L"v"), L"mine");
  EXPECT_EQ(SetText(L"Software\\Kept", L"w", L"small"), ERROR_SUCCESS);
}

TEST(RegistryStore, DeepAndWideStoresKeepEveryKey) {
  ScratchHome home;
  std::wstring deep = L"Software";
  for (int i = 0; i < 100; ++i) deep += L"\\L" + std::to_wstring(i);
  ASSERT_EQ(SetText(deep, L"v", L"bottom"), ERROR_SUCCESS);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(SetText(L"Software\\Flat\\K" + std::to_wstring(i), L"v", L"x"), ERROR_SUCCESS);

  EXPECT_EQ(GetText(deep, L"v"), L"bottom");
  // Every level above a key exists, whatever its letter case in the lookup.
  std::wstring upper = deep.substr(0, deep.rfind(L'\\'));
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
  EXPECT_EQ(GetText(upper, L"v"), L"<no value>");
  EXPECT_EQ(GetText(L"software\\flat\\k199", L"V"), L"x");

  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, L"Software\\L0"), ERROR_SUCCESS);
  EXPECT_EQ(GetText(deep, L"v"), L"<no key>");
  EXPECT_EQ(GetText(L"Software\\Flat\\K0", L"v"), L"x");
  EXPECT_EQ(SetText(deep, L"v", L"again"), ERROR_SUCCESS);
  EXPECT_EQ(GetText(deep, L"v"), L"again");
}

}  // namespace
