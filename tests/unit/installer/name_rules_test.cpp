// Installer file names and archive entry names, attributes and times.
#include <gtest/gtest.h>

#include "common/installer_name.h"
#include "zip_entry_rules.h"

namespace {

using installer::ApplyNameRules;
using installer::MakeSafeName;

TEST(SplitInstallerName, CutsAtLastDotThenFirstUnderscore) {
  struct Case {
    const wchar_t* name;
    const wchar_t* userId;
    const wchar_t* secondUserId;
  };
  const Case cases[] = {
      {L"abc_123.exe", L"abc", L"123"},   {L"a_b_c.exe", L"a", L"b_c"},     {L"a.b_c.exe", L"a.b", L"c"},
      {L"abc.exe", L"abc", L""},          {L"_x.exe", L"", L"x"},           {L"abc_.exe", L"abc", L""},
      {L"plain", L"plain", L""},          {L"setup.exe", L"setup", L""},    {L"zc1234_abc.exe", L"zc1234", L"abc"},
      {L"", L"", L""},                    {L"x_y", L"x", L"y"},             {L"用户_甲.exe", L"用户", L"甲"},
  };
  for (const Case& c : cases) {
    InstallerNameIds ids = SplitInstallerName(c.name);
    EXPECT_EQ(ids.userId, c.userId) << c.name;
    EXPECT_EQ(ids.secondUserId, c.secondUserId) << c.name;
  }
}

TEST(EntryName, RulesMakeNamesRelative) {
  struct Case {
    const wchar_t* in;
    const wchar_t* out;
  };
  const Case cases[] = {
      {L"C:\\x\\y.txt", L"x\\y.txt"},
      {L"/a/b.txt", L"a/b.txt"},
      {L"x\\..\\y.txt", L"y.txt"},
      {L"a/b/c.txt", L"a/b/c.txt"},
      {L"C:/abs", L"abs"},
      {L"\\\\server\\share\\f", L"server\\share\\f"},
      {L"a/../../b", L"../b"},  // the rules leave it climbing; MakeSafeName refuses it
      {L"x/..\\y", L"y"},
      {L"x\\../y", L"y"},
      {L"D:C:/z", L"z"},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplyNameRules(c.in), c.out) << c.in;
}

TEST(EntryName, SafeNamesSplitIntoFoldersAndFile) {
  auto n = MakeSafeName(L"C:\\x\\y.txt");
  ASSERT_TRUE(n);
  EXPECT_EQ(n->folders, (std::vector<std::wstring>{L"x"}));
  EXPECT_EQ(n->file, L"y.txt");

  n = MakeSafeName(L"a/./b//c.txt");
  ASSERT_TRUE(n);
  EXPECT_EQ(n->folders, (std::vector<std::wstring>{L"a", L"b"}));
  EXPECT_EQ(n->file, L"c.txt");

  n = MakeSafeName(L"dir/sub/");
  ASSERT_TRUE(n);
  EXPECT_EQ(n->folders, (std::vector<std::wstring>{L"dir", L"sub"}));
  EXPECT_EQ(n->file, L"");
}

TEST(EntryName, UnsafeNamesAreRefused) {
  const std::wstring refused[] = {
      L"../evil", L"..\\evil", L"a/../../evil", L"..", L"./..", L"", L"C:", L"/", L"x/..", L"a\\..",
      std::wstring(300, L'n'), std::wstring(L"a\0b", 3),
  };
  for (const std::wstring& name : refused) EXPECT_FALSE(MakeSafeName(name)) << name.size();
  EXPECT_TRUE(MakeSafeName(std::wstring(260, L'n')));
}

TEST(EntryName, ControlCharactersAreRefusedAnywhereInTheName) {
  struct Case {
    std::wstring name;
    bool safe;
  };
  const Case cases[] = {
      {L"tab\there.txt", false},
      {L"line\nbreak.txt", false},
      {L"carriage\rreturn.txt", false},
      {L"\x1b[31mred.txt", false},           // terminal escape sequence
      {L"\x1b]0;title\x07.txt", false},      // window-title sequence ended by BEL
      {L"bell\x07", false},
      {L"\x01start", false},
      {L"end\x1f", false},
      {L"del\x7f.txt", false},
      {L"c1\x9b" L"31m.txt", false},          // single-character CSI
      {L"c1\x80" L"x.txt", false},
      {L"c1\x9f" L"x.txt", false},
      {L"dir\twith/file.txt", false},         // in a folder level
      {L"dir/sub\n/file.txt", false},
      {L"dir/\x1b" L"c/", false},             // a folder entry
      {L"C:\\\x1b" L"x.txt", false},        // still there after the rules
      {L"x\\..\\\t.txt", false},
      {L"plain name.txt", true},              // a blank is no control
      {L"tilde~and!.txt", true},
      {L"nbsp\xa0.txt", true},                // first character after the C1 block
      {L"inverted\xa1.txt", true},
      {L"用户/文件.txt", true},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(MakeSafeName(cases[i].name).has_value(), cases[i].safe) << "case " << i;
}

TEST(EntryAttributes, DependOnHost) {
  struct Case {
    std::uint32_t version, external, attributes;
  };
  const Case cases[] = {
      {20, 0x21, 0x21},                 // DOS: archive + read-only
      {20, 0x3F, 0x37},                 // DOS: every known bit, 0x8 dropped
      {0x0714, 0x02, 0x02},             // host 7 reads DOS bits
      {0x0B14, 0x04, 0x04},             // host 11
      {0x0E14, 0x10, 0x10},             // host 14
      {0x031E, 0x81A40000u, 0x20},      // Unix 0644: writable, archive
      {0x031E, 0x81240000u, 0x21},      // Unix 0444: read-only
      {0x031E, 0x41ED0000u | (1u << 30), 0x30},  // folder bit 30, writable
      {0x0A14, 0x0, 0x21},              // other host, nothing set: read-only archive
  };
  for (const Case& c : cases) {
    EXPECT_EQ(installer::AttributesFromHost(c.version, c.external), c.attributes) << std::hex << c.version << " " << c.external;
  }
}

TEST(EntryAttributes, LinksAndDevicesAreRecognised) {
  EXPECT_EQ(installer::KindFromHost(0x031E, 0120777u << 16), installer::EntryKind::SymbolicLink);
  EXPECT_EQ(installer::KindFromHost(0x031E, 0020666u << 16), installer::EntryKind::Device);
  EXPECT_EQ(installer::KindFromHost(0x031E, 0010644u << 16), installer::EntryKind::Device);
  EXPECT_EQ(installer::KindFromHost(0x031E, 0100644u << 16), installer::EntryKind::Ordinary);
  // A DOS host's attribute word is not a Unix mode, whatever its upper bits.
  EXPECT_EQ(installer::KindFromHost(20, 0120777u << 16), installer::EntryKind::Ordinary);
  EXPECT_TRUE(installer::ExecutableFromHost(0x031E, 0100755u << 16));
  EXPECT_FALSE(installer::ExecutableFromHost(0x031E, 0100644u << 16));
  EXPECT_FALSE(installer::ExecutableFromHost(20, 0100755u << 16));
}

TEST(EntryTimes, DosFieldsSplit) {
  installer::DosDateTime d = installer::SplitDosDateTime((44u << 25) | (6u << 21) | (15u << 16) | (13u << 11) | (45u << 5) | 10u);
  EXPECT_EQ(d.year, 2024);
  EXPECT_EQ(d.month, 6);
  EXPECT_EQ(d.day, 15);
  EXPECT_EQ(d.hour, 13);
  EXPECT_EQ(d.minute, 45);
  EXPECT_EQ(d.second, 20);
}

std::vector<std::uint8_t> Bytes(std::initializer_list<int> v) {
  std::vector<std::uint8_t> out;
  for (int b : v) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

TEST(EntryTimes, UtBlockParsing) {
  // NTFS-like block first, then UT with write + access + creation.
  auto all = Bytes({0x0A, 0x00, 0x02, 0x00, 0xAA, 0xBB,                 // other block
                    0x55, 0x54, 0x0D, 0x00, 0x07,                       // UT, 13 bytes, flags 7
                    0x10, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF});
  installer::UtTimes t = installer::ParseUtExtraField(all);
  EXPECT_EQ(t.lastWrite, 16);
  EXPECT_EQ(t.access, 32);
  EXPECT_EQ(t.creation, -1);

  // Only access flagged: the first time is the access time.
  t = installer::ParseUtExtraField(Bytes({0x55, 0x54, 0x05, 0x00, 0x02, 0x01, 0x00, 0x00, 0x00}));
  EXPECT_FALSE(t.lastWrite);
  EXPECT_EQ(t.access, 1);

  // Announces 13 bytes but the field ends after the first time: only that one is read.
  t = installer::ParseUtExtraField(Bytes({0x55, 0x54, 0x0D, 0x00, 0x07, 0x05, 0x00, 0x00, 0x00, 0x09, 0x00}));
  EXPECT_EQ(t.lastWrite, 5);
  EXPECT_FALSE(t.access);
  EXPECT_FALSE(t.creation);

  // Flags announce a time that the block's own size leaves out, though the field goes on.
  t = installer::ParseUtExtraField(Bytes({0x55, 0x54, 0x03, 0x00, 0x01, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00}));
  EXPECT_FALSE(t.lastWrite);

  // A cut header and an empty UT block give nothing.
  EXPECT_FALSE(installer::ParseUtExtraField(Bytes({0x55, 0x54, 0x05})).lastWrite);
  EXPECT_FALSE(installer::ParseUtExtraField(Bytes({0x55, 0x54, 0x00, 0x00})).lastWrite);
}

TEST(EntryContent, ProgramsAreRecognisedByTheirFirstBytes) {
  EXPECT_TRUE(installer::LooksExecutable(Bytes({0x7F, 'E', 'L', 'F', 2})));
  EXPECT_TRUE(installer::LooksExecutable(Bytes({'#', '!', '/'})));
  EXPECT_FALSE(installer::LooksExecutable(Bytes({'M', 'Z'})));
  EXPECT_FALSE(installer::LooksExecutable(Bytes({0x7F, 'E'})));
}

}  // namespace
