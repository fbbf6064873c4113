// Profile files through the system's profile functions, with the layer's promises on top.
#include <gtest/gtest.h>

#include <climits>

#include "platform/profile.h"
#include "scratch_folder.h"

using namespace platform;

namespace {

TEST(WinProfile, WriteCreatesFileAndSectionAndReadsBackIgnoringCase) {
  ScratchFolder dir;
  const std::wstring path = dir / L"sub.ini";
  // Reading before the file exists gives the default.
  EXPECT_EQ(GetPrivateProfileString(L"dkmr", L"uid", L"none", path), L"none");  // no file yet
  ASSERT_TRUE(WritePrivateProfileString(L"dkmr", L"uid", L"12345", path));
  ASSERT_TRUE(WritePrivateProfileString(L"dkmr", L"name", L"龙之谷玩家", path));
  ASSERT_TRUE(WritePrivateProfileString(L"other", L"uid", L"x", path));
  // Replaced in place, not added twice.
  ASSERT_TRUE(WritePrivateProfileString(L"DKMR", L"UID", L"678", path));
  const struct {
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* expected;
  } reads[] = {
      {L"dkmr", L"uid", L"678"},          {L"Dkmr", L"Uid", L"678"},     {L"dkmr", L"name", L"龙之谷玩家"},
      {L"other", L"uid", L"x"},           {L"dkmr", L"missing", L"def"}, {L"nosection", L"uid", L"def"},
  };
  for (const auto& r : reads) {
    EXPECT_EQ(GetPrivateProfileString(r.section, r.key, L"def", path), r.expected) << r.section << L"/" << r.key;
  }
  // One "uid" line in the first section: the write replaced the value.
  const std::string bytes = FileBytes(path);
  // The file is taken as two-byte characters; the check passes only if the old value 12345 no
  // longer appears anywhere.
  std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
  EXPECT_EQ(text.find(L"12345"), std::wstring::npos);
}

TEST(WinProfile, ReadsAreCutToTheCallersBufferAtEveryLength) {
  ScratchFolder dir;
  const std::wstring path = dir / L"long.ini";
  const std::wstring value(3000, L'字');
  ASSERT_TRUE(WritePrivateProfileString(L"s", L"k", value, path));
  // A size of 5000 leaves room for all 3000 characters plus the terminator.
  EXPECT_EQ(GetPrivateProfileString(L"s", L"k", L"", path, 5000), value);  // longer than the system's first read
  for (std::size_t size : {1u, 2u, 260u, 2048u}) {
    // The size counts the terminator: size 1 gives an empty string, 2 gives one character, and 260
    // gives 259.
    EXPECT_EQ(GetPrivateProfileString(L"s", L"k", L"", path, size), value.substr(0, size - 1)) << size;
  }
  // A size of zero gives an empty string, not a failure.
  EXPECT_EQ(GetPrivateProfileString(L"s", L"k", L"", path, 0), L"");
  // A default longer than the buffer is cut the same way: the default size gives 259 of the 300
  // characters, as size 260 would.
  EXPECT_EQ(GetPrivateProfileString(L"s", L"missing", std::wstring(300, L'd'), path).size(), 259u);
}

TEST(WinProfile, IntegersReadInRangeAndMissingKeysGiveTheDefault) {
  ScratchFolder dir;
  const std::wstring path = dir / L"int.ini";
  const struct {
    const wchar_t* value;
    int expected;
  } cases[] = {{L"1", 1},           {L"  42abc", 42},        {L"-7", -7},           {L"", 0},
               {L"word", 0},        {L"2147483648", INT_MAX}, {L"4294967297", INT_MAX},
               {L"-2147483649", INT_MIN}};
  // Leading spaces are skipped and trailing non-digits ignored. An empty or non-numeric value
  // gives 0, not the default. Values beyond int clamp: 2147483648 is INT_MAX plus one and gives
  // INT_MAX, and -2147483649 gives INT_MIN.
  for (const auto& c : cases) {
    ASSERT_TRUE(WritePrivateProfileString(L"dkmr", L"start", c.value, path));
    EXPECT_EQ(GetPrivateProfileInt(L"dkmr", L"start", -1, path), c.expected) << c.value;
  }
  // Only a missing key or a missing file gives the default -1.
  EXPECT_EQ(GetPrivateProfileInt(L"dkmr", L"missing", -1, path), -1);
  EXPECT_EQ(GetPrivateProfileInt(L"dkmr", L"start", -1, dir / L"absent.ini"), -1);
}

TEST(WinProfile, FilesOfTheOtherPlatformsReadAsUtf8OrGbkAndStayReadableAfterAWrite) {
  ScratchFolder dir;
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"utf8.ini", "[dkmr]\r\nname=\xE4\xB8\xAD\xE6\x96\x87\r\nkeep=1\r\n"},
      {"utf8bom.ini", "\xEF\xBB\xBF[dkmr]\nname=\xE4\xB8\xAD\xE6\x96\x87\nkeep=1\n"},
      {"gbk.ini", "[dkmr]\r\nname=\xD6\xD0\xCE\xC4\r\nkeep=1\r\n"},
  };
  // Each file is written as raw bytes, not through the layer. After a write adds a key, the old
  // name and keep lines must still read as before, so the write keeps the file readable in its own
  // encoding.
  for (const auto& f : files) {
    const std::wstring path = dir / Utf8ToWide(f.name);
    ASSERT_TRUE(PutFile(path, f.bytes));
    EXPECT_EQ(GetPrivateProfileString(L"dkmr", L"name", L"", path), L"中文") << f.name;
    ASSERT_TRUE(WritePrivateProfileString(L"dkmr", L"added", L"新", path)) << f.name;
    EXPECT_EQ(GetPrivateProfileString(L"dkmr", L"name", L"", path), L"中文") << f.name;
    EXPECT_EQ(GetPrivateProfileString(L"dkmr", L"added", L"", path), L"新") << f.name;
    EXPECT_EQ(GetPrivateProfileInt(L"dkmr", L"keep", 0, path), 1) << f.name;
  }
}

TEST(WinProfile, WriteFailsWhereNoFileCanBeMade) {
  ScratchFolder dir;
  // A missing parent folder or an empty path gives false.
  EXPECT_FALSE(WritePrivateProfileString(L"s", L"k", L"v", dir / L"no-such-folder\\x.ini"));
  EXPECT_FALSE(WritePrivateProfileString(L"s", L"k", L"v", L""));
}

}  // namespace
