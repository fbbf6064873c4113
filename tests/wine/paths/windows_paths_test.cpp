// The uninstaller only removes plain paths strictly inside the user's home folder. On Windows the
// home is "X:\..." and either separator may appear in what the installer recorded.
#include <gtest/gtest.h>

#include "uninstall_plan.h"

namespace {

using unists::IsPlainPathBelow;

TEST(WindowsPaths, OnlyPlainPathsStrictlyInsideAWindowsHome) {
  struct Case {
    const wchar_t* path;
    bool inside;
  };
  const std::wstring home = L"C:\\users\\p";
  const Case cases[] = {
      {L"C:\\users\\p\\AppData\\Roaming\\playden\\dkmrhold\\static.ini", true},
      {L"C:\\users\\p\\AppData/Roaming/playden/dkmrhold/", false},  // a trailing separator names no entry
      {L"C:\\users\\p\\AppData/Roaming/playden/dkmrhold/unists.exe", true},
      {L"C:\\users\\p", false},
      {L"C:\\users\\p\\", false},
      {L"C:\\users\\pq\\a", false},
      {L"C:\\windows\\system32\\drivers", false},
      {L"D:\\users\\p\\a", false},
      {L"C:\\users\\p\\..\\q", false},
      {L"C:\\users\\p\\.\\a", false},
      {L"C:\\users\\p\\\\a", false},
      {L"C:\\users\\p\\a\\..", false},
      {L"C:\\users\\p/../q", false},
      {L"\\users\\p\\a", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPlainPathBelow(c.path, home), c.inside) << c.path;
  // A home that is not an absolute Windows path, or a drive root, protects nothing: refuse.
  EXPECT_FALSE(IsPlainPathBelow(L"users\\p\\a", L"users\\p"));
  EXPECT_FALSE(IsPlainPathBelow(L"C:\\a", L"C:\\"));
  EXPECT_FALSE(IsPlainPathBelow(L"/home/p/a", L"/home/p"));
}

}  // namespace
