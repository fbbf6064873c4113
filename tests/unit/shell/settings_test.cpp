// The settings file at first and later starts, and the profile functions under it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/profile.h"
#include "platform/text.h"
#include "shell/settings.h"

namespace fs = std::filesystem;

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory name joins the process id and the test name, so concurrent test processes and
    // the tests of this fixture never share a file. TearDown removes the directory with all its
    // contents.
    dir_ = fs::temp_directory_path() / ("dkmr-settings-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    path_ = dir_ / "static.ini";
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Binary mode keeps the given bytes exactly, so "\r\n" and "\n" line endings reach the profile
  // layer as written.
  void Write(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
  // The file's text as UTF-8. On Windows the layer writes profile files through the system, in
  // UTF-16 with a byte-order mark, so that any text survives whatever the system code page.
  std::string Read() {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string bytes = ss.str();
#ifdef _WIN32
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0) {
      // The bytes after the two-byte mark are copied into wchar_t units as they lie. This gives
      // the right text only where wchar_t is two bytes, little-endian, as on Windows.
      std::wstring text((bytes.size() - 2) / 2, L'\0');
      std::memcpy(text.data(), bytes.data() + 2, text.size() * 2);
      return platform::WideToUtf8(text);
    }
#endif
    return bytes;
  }
  std::wstring P() const { return platform::Utf8ToWide(path_.string()); }
  std::wstring Key(const wchar_t* k) { return platform::GetPrivateProfileString(L"dkmr", k, L"<none>", P()); }
  fs::path dir_, path_;
};

// The file name "abc_123.exe" splits at the underscore: the part before it becomes the user id
// "abc", and the part between the underscore and the extension becomes the second id "123". Only
// start, filename and uid are rewritten; gid and hotkey keep their bytes.
TEST_F(SettingsFile, FirstStartDerivesIdsAndRewritesThreeKeysOnly) {
  Write("[dkmr]\r\nkey=\r\nuid=\r\nstart=0\r\ngid=355\r\nInstall=\r\nDName=\r\nhotkey=121\r\nhotName=F10\r\nfilename=abc_123.exe\r\n");
  LauncherSettings s = LoadSettings(P());
  EXPECT_EQ(s.userId, L"abc");
  EXPECT_EQ(s.secondUserId, L"123");
  EXPECT_EQ(s.bossKeyValue, 121);
  EXPECT_EQ(s.bossKeyName, L"F10");
  EXPECT_EQ(Key(L"start"), L"1");
  EXPECT_EQ(Key(L"filename"), L"123");
  EXPECT_EQ(Key(L"uid"), L"abc");
  EXPECT_EQ(Key(L"gid"), L"355");
  EXPECT_EQ(Key(L"hotkey"), L"121");
  // Key order is kept: the rewritten keys stay where they were.
  EXPECT_EQ(Read(), "[dkmr]\r\nkey=\r\nuid=abc\r\nstart=1\r\ngid=355\r\nInstall=\r\nDName=\r\nhotkey=121\r\nhotName=F10\r\nfilename=123\r\n");
}

// With start=1 the ids come back from uid and filename, and hotkey 131193 is (2 << 16) | 121, i.e.
// 131072 + 121. The byte comparison shows that no write happened.
TEST_F(SettingsFile, LaterStartReadsBackAndWritesNothing) {
  Write("[dkmr]\nuid=abc\nstart=1\nhotkey=131193\nhotName=Ctrl + F10\nfilename=123\n");
  auto before = Read();
  LauncherSettings s = LoadSettings(P());
  EXPECT_EQ(s.userId, L"abc");
  EXPECT_EQ(s.secondUserId, L"123");
  EXPECT_EQ(s.bossKeyValue, (2 << 16) | 121);
  EXPECT_EQ(s.bossKeyName, L"Ctrl + F10");
  EXPECT_EQ(Read(), before);
}

// Only the exact text "1" marks a later start, so words, empty values and other numbers all derive
// the ids again and set start to 1.
TEST_F(SettingsFile, StartValuesOtherThanOneAreFirstStarts) {
  for (const char* start : {"2", "word", "", "-1"}) {
    Write(std::string("[dkmr]\nstart=") + start + "\nfilename=x_y.exe\n");
    LauncherSettings s = LoadSettings(P());
    EXPECT_EQ(s.userId, L"x") << start;
    EXPECT_EQ(Key(L"start"), L"1") << start;
  }
}

// Without a file, the boss key falls back to 121 named F10, and the first-start writes create the
// file with start=1 and an empty filename and uid.
TEST_F(SettingsFile, MissingFileGivesDefaultsAndIsCreated) {
  LauncherSettings s = LoadSettings(P());
  EXPECT_EQ(s.bossKeyValue, 121);
  EXPECT_EQ(s.bossKeyName, L"F10");
  EXPECT_TRUE(s.userId.empty());
  EXPECT_TRUE(s.secondUserId.empty());
  EXPECT_EQ(Key(L"start"), L"1");
  EXPECT_EQ(Key(L"filename"), L"");
  EXPECT_EQ(Key(L"uid"), L"");
}

// Both an empty value and -1 give bossKeyValue -1, which means no boss key.
TEST_F(SettingsFile, EmptyOrNegativeHotkeyMeansNoBossKey) {
  for (const char* v : {"", "-1"}) {
    Write(std::string("[dkmr]\nstart=1\nhotkey=") + v + "\n");
    EXPECT_EQ(LoadSettings(P()).bossKeyValue, -1) << v;
  }
}

// The same two names, given once as UTF-8 and once as GBK bytes, decode to the same ids.
TEST_F(SettingsFile, ChineseFileNameSurvivesUtf8AndGbk) {
  Write("[dkmr]\nstart=0\nfilename=\xe7\x8e\xa9\xe5\xae\xb6_\xe6\xb8\xa0\xe9\x81\x93.exe\n");  // UTF-8 玩家_渠道.exe
  EXPECT_EQ(LoadSettings(P()).userId, L"玩家");
  Write("[dkmr]\nstart=0\nfilename=\xcd\xe6\xbc\xd2_\xc7\xfe\xb5\xc0.exe\n");  // GBK 玩家_渠道.exe
  LauncherSettings s = LoadSettings(P());
  EXPECT_EQ(s.userId, L"玩家");
  EXPECT_EQ(s.secondUserId, L"渠道");
  // Written back as UTF-8.
  EXPECT_NE(Read().find("uid=\xe7\x8e\xa9\xe5\xae\xb6"), std::string::npos);
}

// A 400-character uid comes back as its first 259 characters.
TEST_F(SettingsFile, ReadsAreCutAt259Characters) {
  Write("[dkmr]\nstart=1\nuid=" + std::string(400, 'u') + "\n");
  EXPECT_EQ(LoadSettings(P()).userId.size(), 259u);
}

// An empty path makes ReadSetting return an empty string rather than the given default, so the
// hotkey read yields no key and no name.
TEST_F(SettingsFile, EmptyPathReadsNothingAndWritesNothing) {
  EXPECT_EQ(ReadSetting(L"", L"hotkey", L"121"), L"");
  LauncherSettings s = LoadSettings(L"");
  EXPECT_EQ(s.bossKeyValue, -1);  // the read gives "", which is no key
  EXPECT_TRUE(s.bossKeyName.empty());
}

// Section and key names match in any case. A new key goes after the section's last key, before the
// blank line and the next section, with CRLF line ends.
TEST_F(SettingsFile, ProfileNamesIgnoreCaseAndWritesAppendToTheirSection) {
  Write("[Other]\na=1\n[DKMR]\nStart=1\n\n[Last]\nz=9\n");
  EXPECT_EQ(platform::GetPrivateProfileString(L"dkmr", L"start", L"", P()), L"1");
  EXPECT_EQ(platform::GetPrivateProfileInt(L"dkmr", L"START", -1, P()), 1);
  ASSERT_TRUE(platform::WritePrivateProfileString(L"dkmr", L"uid", L"u", P()));
  std::string text = Read();
#ifdef _WIN32
  // The system's writer may drop blank lines between sections; what matters is where the key went.
  for (std::size_t blank; (blank = text.find("\r\n\r\n")) != std::string::npos;) text.erase(blank, 2);
  EXPECT_EQ(text, "[Other]\r\na=1\r\n[DKMR]\r\nStart=1\r\nuid=u\r\n[Last]\r\nz=9\r\n");
#else
  EXPECT_EQ(text, "[Other]\r\na=1\r\n[DKMR]\r\nStart=1\r\nuid=u\r\n\r\n[Last]\r\nz=9\r\n");
#endif
}

// The write fails when the folder is missing, and the folder is not created. LoadSettings still
// returns the derived defaults, such as 121.
TEST_F(SettingsFile, AFailedWriteIsReportedAndLeavesNoFile) {
  std::wstring missing = platform::Utf8ToWide((dir_ / "no-such-folder" / "static.ini").string());
  EXPECT_FALSE(platform::WritePrivateProfileString(L"dkmr", L"start", L"1", missing));
  LauncherSettings s = LoadSettings(missing);  // the launcher goes on with what it derived
  EXPECT_EQ(s.bossKeyValue, 121);
  EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));
}

TEST_F(SettingsFile, AFileStartingWithAByteOrderMarkCharacterKeepsItsMeaningThroughAWrite) {
  // The first mark is the file's, the second a character of the first line, which therefore is
  // not a section header; a write must not turn it into one.
  Write("\xef\xbb\xbf\xef\xbb\xbf[dkmr]\nhotName=Ctrl+F10\n");
  EXPECT_EQ(Key(L"hotName"), L"<none>");
  ASSERT_TRUE(platform::WritePrivateProfileString(L"dkmr", L"start", L"1", P()));
  EXPECT_EQ(Key(L"hotName"), L"<none>");
  EXPECT_EQ(Key(L"start"), L"1");
}

// Values are clamped to INT_MIN..INT_MAX. Leading blanks are skipped and parsing stops at the
// first non-digit, so " -12x" gives -12.
TEST_F(SettingsFile, ProfileNumbersOutsideTheIntRangeReadAsItsNearestEnd) {
  const struct {
    const char* text;
    int value;
  } cases[] = {{"2147483647", INT_MAX},       {"-2147483648", INT_MIN},          {"2147483648", INT_MAX},
               {"4294967297", INT_MAX},       {"-2147483649", INT_MIN},          {"99999999999999999999", INT_MAX},
               {"-99999999999999999999", INT_MIN}, {" -12x", -12}};
  for (const auto& c : cases) {
    Write(std::string("[dkmr]\nstart=") + c.text + "\n");
    EXPECT_EQ(platform::GetPrivateProfileInt(L"dkmr", L"start", -1, P()), c.value) << c.text;
  }
}
