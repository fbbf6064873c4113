// Unpacking archives: names, attributes, times, damaged and hostile archives.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>

#include "payload_extract.h"
#include "temp_dir.h"
#include "zip_builder.h"

namespace fs = std::filesystem;

namespace {

using installer::ExtractCounts;
using installer::ExtractPayload;
using testzip::Entry;

// Each test has its own temporary folder. The archive is written to tmp/archive.zip and unpacked
// into tmp/target, so anything written beside the target shows up in Tree with a "../" prefix.
class Extract : public ::testing::Test {
 protected:
  std::string Archive() const { return tmp_.str() + "/archive.zip"; }
  fs::path Target() const { return tmp_.path() / "target"; }

  // Builds the archive from Entry descriptions and unpacks it. The tests expect 1 when the archive
  // was read and 0 when an input is missing or unreadable. EXPECT is used because ASSERT cannot be
  // used in a function that returns a value.
  int Run(const std::vector<Entry>& entries, ExtractCounts* counts = nullptr, installer::ExtractLimits limits = {}) {
    EXPECT_TRUE(testzip::Write(Archive(), entries));
    return ExtractPayload(Target().wstring(), fs::path(Archive()).wstring(), limits, counts);
  }
  // Writes raw bytes unchanged, for truncated or patched archives that the builder cannot produce.
  int RunBytes(const std::string& zip, ExtractCounts* counts = nullptr) {
    testzip::WriteFile(Archive(), zip);
    return ExtractPayload(Target().wstring(), fs::path(Archive()).wstring(), {}, counts);
  }
  std::string Content(const fs::path& rel) const { return testzip::ReadFile((Target() / rel).string()); }

  // Every path below the temporary folder except the archive, relative to the target; a path
  // outside the target shows with a leading "../".
  std::set<std::string> Tree() const {
    std::set<std::string> out;
    // The walk covers the whole temporary folder, not only the target, so escapes are caught.
    for (auto& e : fs::recursive_directory_iterator(tmp_.path())) {
      if (e.path() == fs::path(Archive())) continue;
      // The target itself shows as ".", which is why every expected set holds ".".
      out.insert(fs::relative(e.path(), Target()).generic_string());
    }
    return out;
  }

  TempDir tmp_;
};

// lstat reports a link's own mode, so a link entry written as a link would not pass as its target.
mode_t Mode(const fs::path& p) {
  struct stat st;
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st.st_mode;
}

// Leading roots and drive letters are stripped and backslashes act as separators. "x\..\y.txt"
// resolves to y.txt inside the target, so all four entries are written.
TEST_F(Extract, FixedNameExamplesLandInsideTheTarget) {
  ExtractCounts counts;
  ASSERT_EQ(Run({{.name = "C:\\x\\y.txt", .data = "1"},
                 {.name = "/a/b.txt", .data = "2"},
                 {.name = "x\\..\\y.txt", .data = "3"},
                 {.name = "a/b/c.txt", .data = "4"}},
                &counts),
            1);
  EXPECT_EQ(counts.written, 4);
  EXPECT_EQ(Content("x/y.txt"), "1");
  EXPECT_EQ(Content("a/b.txt"), "2");
  EXPECT_EQ(Content("y.txt"), "3");
  EXPECT_EQ(Content("a/b/c.txt"), "4");
  EXPECT_EQ(Tree(), (std::set<std::string>{".", "x", "x/y.txt", "a", "a/b.txt", "y.txt", "a/b", "a/b/c.txt"}));
}

// Four cases each return 0: an empty target, an empty archive path, an archive that does not
// exist, and a file that is not a zip.
TEST_F(Extract, MissingInputsDoNothing) {
  EXPECT_EQ(ExtractPayload(L"", L"/nonexistent.zip"), 0);
  EXPECT_EQ(ExtractPayload(Target().wstring(), L""), 0);
  EXPECT_EQ(ExtractPayload(Target().wstring(), (tmp_.path() / "missing.zip").wstring()), 0);
  testzip::WriteFile(Archive(), "not a zip archive at all");
  EXPECT_EQ(ExtractPayload(Target().wstring(), fs::path(Archive()).wstring()), 0);
}

// None of p, q or r exists yet, so every level has to be created before f.txt can be written.
TEST_F(Extract, TargetFolderIsCreatedLevelByLevel) {
  fs::path deep = tmp_.path() / "p" / "q" / "r";
  ASSERT_TRUE(testzip::Write(Archive(), {{.name = "f.txt", .data = "x"}}));
  ASSERT_EQ(ExtractPayload(deep.wstring(), fs::path(Archive()).wstring()), 1);
  EXPECT_EQ(testzip::ReadFile((deep / "f.txt").string()), "x");
}

// With the default host, the low attribute byte decides: 0x01 gives 0444, otherwise 0644, and 0x10
// makes a folder. With versionMadeBy 0x031E, where the high byte 3 is the Unix host, the upper 16
// bits are the file mode. For example, 0100444 << 16 is a regular file with mode 0444. A name
// ending in "/" also becomes a folder.
TEST_F(Extract, AttributesFollowTheHost) {
  std::string elf = std::string("\x7F" "ELF", 4) + "rest";
  ASSERT_EQ(Run({{.name = "dos_ro.txt", .data = "r", .externalAttributes = 0x21},
                 {.name = "dos_rw.txt", .data = "w", .externalAttributes = 0x20},
                 {.name = "unix_ro.txt", .data = "r", .versionMadeBy = 0x031E, .externalAttributes = 0100444u << 16},
                 {.name = "unix_rw.txt", .data = "w", .versionMadeBy = 0x031E, .externalAttributes = 0100644u << 16},
                 {.name = "unix_x", .data = "#!x", .versionMadeBy = 0x031E, .externalAttributes = 0100755u << 16},
                 {.name = "Program.exe", .data = elf},
                 {.name = "folder", .data = "", .externalAttributes = 0x10},
                 {.name = "trailing/", .data = ""}}),
            1);
  EXPECT_EQ(Mode(Target() / "dos_ro.txt") & 0777, 0444u);
  EXPECT_EQ(Mode(Target() / "dos_rw.txt") & 0777, 0644u);
  EXPECT_EQ(Mode(Target() / "unix_ro.txt") & 0777, 0444u);
  EXPECT_EQ(Mode(Target() / "unix_rw.txt") & 0777, 0644u);
  EXPECT_EQ(Mode(Target() / "unix_x") & 0777, 0755u);
  // Program.exe, whose data begins with the ELF magic, gets 0755 although DOS attributes have no
  // execute bit.
  EXPECT_EQ(Mode(Target() / "Program.exe") & 0777, 0755u);  // a program image from a DOS host
  EXPECT_TRUE(S_ISDIR(Mode(Target() / "folder")));
  EXPECT_TRUE(S_ISDIR(Mode(Target() / "trailing")));
}

// Reads a broken-down time as local time. tm_isdst = -1 lets mktime decide daylight saving,
// matching how a DOS stamp, which carries no zone, is interpreted.
std::int64_t LocalSeconds(int y, int mo, int d, int h, int mi, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

TEST_F(Extract, DosTimeIsLocalAndUtBlockWins) {
  // The UT block's flag byte picks its times: 3 carries modification and access, and 2 carries
  // access only. ut.txt puts another extra block before the UT block, and the reader must skip it.
  ASSERT_EQ(Run({{.name = "dos.txt", .data = "d"},
                 {.name = "ut.txt", .data = "u", .localExtra = testzip::ExtraBlock(0x000A, std::string(32, '\0')) + testzip::UtBlock(3, {1000000000, 1100000000})},
                 {.name = "ut_access.txt", .data = "a", .localExtra = testzip::UtBlock(2, {1200000000})},
                 {.name = "ut_cut.txt", .data = "c", .localExtra = std::string("UT\x0D\x00\x01\x10\x00\x00\x00", 9)}}),
            1);
  struct stat st;
  // This is the builder's default DOS stamp read as local time; entries without a UT modification
  // time fall back to it.
  const std::int64_t dos = LocalSeconds(2024, 6, 15, 13, 45, 20);
  ASSERT_EQ(::stat((Target() / "dos.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, dos);
  EXPECT_EQ(st.st_atime, dos);
  ASSERT_EQ(::stat((Target() / "ut.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1000000000);
  EXPECT_EQ(st.st_atime, 1100000000);
  ASSERT_EQ(::stat((Target() / "ut_access.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, dos);
  EXPECT_EQ(st.st_atime, 1200000000);
  // The block announces more than the field holds: the time that is there is used.
  ASSERT_EQ(::stat((Target() / "ut_cut.txt").c_str(), &st), 0);
  // The cut block announces 13 bytes but holds five: flag 1 (modification only) and a four-byte
  // little-endian value of 16.
  EXPECT_EQ(st.st_mtime, 16);
  EXPECT_EQ(Content("ut_cut.txt"), "c");
}

// An existing read-only file counts as kept and is not overwritten, while a writable one is
// replaced.
TEST_F(Extract, SecondRunReplacesWritableFilesAndKeepsReadOnlyOnes) {
  ASSERT_EQ(Run({{.name = "ro.txt", .data = "old", .externalAttributes = 0x21}, {.name = "rw.txt", .data = "old"}}), 1);
  ExtractCounts counts;
  ASSERT_EQ(Run({{.name = "ro.txt", .data = "new", .externalAttributes = 0x21}, {.name = "rw.txt", .data = "new"}}, &counts), 1);
  EXPECT_EQ(Content("ro.txt"), "old");
  EXPECT_EQ(Content("rw.txt"), "new");
  EXPECT_EQ(counts.kept, 1);
  EXPECT_EQ(counts.written, 1);
  EXPECT_EQ(Tree(), (std::set<std::string>{".", "ro.txt", "rw.txt"}));  // no temporary files left
}

TEST_F(Extract, ReplacingKeepsTheOldFileOpenForItsReaders) {
  ASSERT_EQ(Run({{.name = "lib.dll", .data = "version one"}}), 1);
  int fd = ::open((Target() / "lib.dll").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(Run({{.name = "lib.dll", .data = "version two"}}), 1);
  char buf[32] = {};
  // The descriptor was opened before the second run, so it still reads the first content: the new
  // file is swapped in beside the old one.
  ASSERT_GT(::pread(fd, buf, sizeof buf - 1, 0), 0);
  ::close(fd);
  EXPECT_STREQ(buf, "version one");  // never truncated or rewritten in place
  EXPECT_EQ(Content("lib.dll"), "version two");
}

// Six entries are refused: three that climb out with "..", a link (mode 0120777), a device
// (0020666) and a 300-character name. "/abs" and "C:/cabs" lose their roots and are written inside
// the target.
TEST_F(Extract, HostileNamesAndEntriesNeverLeaveTheTarget) {
  ExtractCounts counts;
  ASSERT_EQ(Run({{.name = "../evil", .data = "x"},
                 {.name = "..\\evil", .data = "x"},
                 {.name = "a/../../evil", .data = "x"},
                 {.name = "/abs", .data = "abs"},
                 {.name = "C:/cabs", .data = "cabs"},
                 {.name = "link", .data = "/etc/passwd", .versionMadeBy = 0x031E, .externalAttributes = 0120777u << 16},
                 {.name = "dev", .data = "", .versionMadeBy = 0x031E, .externalAttributes = 0020666u << 16},
                 {.name = std::string(300, 'n'), .data = "long"},
                 {.name = "ok.txt", .data = "ok"}},
                &counts),
            1);
  EXPECT_EQ(counts.refused, 6);
  EXPECT_EQ(counts.written, 3);
  EXPECT_EQ(Tree(), (std::set<std::string>{".", "abs", "cabs", "ok.txt"}));
  EXPECT_EQ(Content("abs"), "abs");
  // The parent of the temporary folder is checked too, since "../evil" from the target would only
  // reach the temporary folder itself.
  EXPECT_FALSE(fs::exists(tmp_.path().parent_path() / "evil"));
}

// Tab, newline, ESC, DEL inside a folder name and the C1 control U+009B are all refused, and only
// ok.txt is written.
TEST_F(Extract, NamesWithControlCharactersAreNotWritten) {
  ExtractCounts counts;
  ASSERT_EQ(Run({{.name = "a\tb.txt", .data = "x"},
                 {.name = "new\nline.txt", .data = "x"},
                 {.name = "\x1b[2J.txt", .data = "x"},
                 {.name = "dir\x7f/f.txt", .data = "x"},
                 {.name = "c1\xc2\x9b" "1m.txt", .data = "x"},  // U+009B in UTF-8
                 {.name = "ok.txt", .data = "ok"}},
                &counts),
            1);
  EXPECT_EQ(counts.refused, 5);
  EXPECT_EQ(counts.written, 1);
  EXPECT_EQ(Tree(), (std::set<std::string>{".", "ok.txt"}));
}

// target/sub is a link to a folder outside. The entry beneath it counts as failed rather than
// refused, and nothing lands behind the link.
TEST_F(Extract, ExistingSymbolicLinkFoldersAreNotFollowed) {
  fs::create_directories(Target());
  fs::create_directory(tmp_.path() / "outside");
  fs::create_directory_symlink(tmp_.path() / "outside", Target() / "sub");
  ExtractCounts counts;
  ASSERT_EQ(Run({{.name = "sub/planted.txt", .data = "x"}}, &counts), 1);
  EXPECT_EQ(counts.failed, 1);
  EXPECT_TRUE(fs::is_empty(tmp_.path() / "outside"));
}

// The three damaged entries are a wrong checksum, a declared size larger than the data, and data
// longer than its declared size. Each counts as failed, the good copies stay, and after.txt is
// still written, so one failure does not end the run.
TEST_F(Extract, DamagedEntriesNeverReplaceGoodFiles) {
  // Good copies first.
  ASSERT_EQ(Run({{.name = "crc.bin", .data = "good crc"}, {.name = "size.bin", .data = "good size"}, {.name = "big.bin", .data = "good big"}}), 1);
  ExtractCounts counts;
  ASSERT_EQ(Run({{.name = "crc.bin", .data = std::string(5000, 'c'), .crcOverride = 0x12345678},
                 {.name = "size.bin", .data = std::string(5000, 's'), .sizeOverride = 6000},  // data shorter than declared
                 {.name = "big.bin", .data = std::string(70000, 'b'), .sizeOverride = 100},    // data longer than declared
                 {.name = "after.txt", .data = "after"}},
                &counts),
            1);
  EXPECT_EQ(counts.failed, 3);
  EXPECT_EQ(Content("crc.bin"), "good crc");
  EXPECT_EQ(Content("size.bin"), "good size");
  EXPECT_EQ(Content("big.bin"), "good big");
  EXPECT_EQ(Content("after.txt"), "after");
  EXPECT_EQ(Tree(), (std::set<std::string>{".", "crc.bin", "size.bin", "big.bin", "after.txt"}));
}

TEST_F(Extract, TruncatedArchivesAreSafe) {
  std::string data;
  for (int i = 0; i < 4000; ++i) data += std::to_string(i * 7919) + ",";
  ASSERT_TRUE(testzip::Write(Archive(), {{.name = "one.txt", .data = data}, {.name = "two.txt", .data = data}}));
  std::string zip = testzip::ReadFile(Archive());
  fs::create_directories(Target());
  // Cut at many places, the central directory included. An entry whose data survived whole may
  // be written; otherwise the old file stays. Never a part of a file.
  for (std::size_t cut = 3; cut < zip.size(); cut += 97) {
    // one.txt is reset before each run, so a partial write would show as a third content.
    testzip::WriteFile((Target() / "one.txt").string(), "previous");
    RunBytes(zip.substr(0, cut));
    std::string one = Content("one.txt");
    EXPECT_TRUE(one == "previous" || one == data) << "cut at " << cut << ": " << one.size() << " bytes";
    for (const std::string& p : Tree()) EXPECT_TRUE(p == "." || p == "one.txt" || p == "two.txt") << p;
    if (fs::exists(Target() / "two.txt")) {
      EXPECT_EQ(Content("two.txt").size(), data.size()) << cut;
    }
  }
  // The central directory intact but the data of the first entry overwritten.
  testzip::WriteFile((Target() / "one.txt").string(), "previous");
  std::string holed = zip;
  // After the 30 fixed bytes of the first local header and the 7-byte name "one.txt", offset 60
  // falls inside one.txt's data.
  std::memset(holed.data() + 60, 0, 200);
  ExtractCounts counts;
  ASSERT_EQ(RunBytes(holed, &counts), 1);
  EXPECT_EQ(Content("one.txt"), "previous");
  EXPECT_TRUE(Content("two.txt") == data);
  EXPECT_EQ(counts.failed, 1);
  EXPECT_EQ(Tree(), (std::set<std::string>{".", "one.txt", "two.txt"}));
}

TEST_F(Extract, OverlappingEntriesAreHandledLikeAnyOther) {
  // Two entries whose central records point at the same local header and data. Where the local
  // header agrees with the record (same body), the data is simply written twice; where it does
  // not (another checksum), the entry is refused by the reader.
  for (bool sameBody : {true, false}) {
    SCOPED_TRACE(sameBody);
    fs::remove_all(Target());
    ASSERT_TRUE(testzip::Write(Archive(), {{.name = "first.txt", .data = "first body"},
                                           {.name = "other.txt", .data = sameBody ? "first body" : "other body"}}));
    std::string zip = testzip::ReadFile(Archive());
    auto central = testzip::CentralHeaders(zip);
    ASSERT_EQ(central.size(), 2u);
    // Offset 42 in a central record holds the local header offset, so after the copy both records
    // point at the first entry's header and data.
    std::memcpy(zip.data() + central[1] + 42, zip.data() + central[0] + 42, 4);  // local header offset
    ExtractCounts counts;
    ASSERT_EQ(RunBytes(zip, &counts), 1);
    EXPECT_EQ(Content("first.txt"), "first body");
    if (sameBody) {
      EXPECT_EQ(Content("other.txt"), "first body");
      EXPECT_EQ(Tree(), (std::set<std::string>{".", "first.txt", "other.txt"}));
    } else {
      // With a different body, the second record's checksum disagrees with the shared local
      // header, so that entry fails.
      EXPECT_EQ(counts.failed, 1);
      EXPECT_EQ(Tree(), (std::set<std::string>{".", "first.txt"}));
    }
  }
}

// small.txt (900 bytes) fits both limits. huge.txt (5000) is over the 1000-byte entry limit.
// over_total.txt would bring the total to 900 + 900 = 1800, above 1500.
TEST_F(Extract, OutputLimitsStopEntries) {
  installer::ExtractLimits limits;
  limits.maxEntryBytes = 1000;
  limits.maxTotalBytes = 1500;
  ExtractCounts counts;
  ASSERT_EQ(Run({{.name = "small.txt", .data = std::string(900, 'a')},
                 {.name = "huge.txt", .data = std::string(5000, 'b')},
                 {.name = "over_total.txt", .data = std::string(900, 'c')}},
                &counts, limits),
            1);
  EXPECT_EQ(counts.written, 1);
  EXPECT_EQ(counts.failed, 2);
  EXPECT_EQ(Tree(), (std::set<std::string>{".", "small.txt"}));
}

TEST_F(Extract, LaterEntryOfTheSameNameWins) {
  std::vector<Entry> entries;
  // Twelve entries cycle through f0, f1 and f2. The last writers are i = 9, 10 and 11, which the
  // checks below expect.
  for (int i = 0; i < 12; ++i) entries.push_back({.name = "f" + std::to_string(i % 3), .data = std::to_string(i)});
  ASSERT_EQ(Run(entries), 1);
  EXPECT_EQ(Content("f0"), "9");
  EXPECT_EQ(Content("f1"), "10");
  EXPECT_EQ(Content("f2"), "11");
}

TEST_F(Extract, EntryThatIsAFolderInTheWayIsKept) {
  // An existing folder with the same name as a file entry is kept, not replaced. "file" is written
  // as a file, so "file/child" finds no folder to go into and fails.
  fs::create_directories(Target() / "name");
  ExtractCounts counts;
  ASSERT_EQ(Run({{.name = "name", .data = "x"}, {.name = "file", .data = "f"}, {.name = "file/child", .data = "c"}}, &counts), 1);
  EXPECT_TRUE(fs::is_directory(Target() / "name"));
  EXPECT_EQ(counts.kept, 1);
  EXPECT_EQ(counts.failed, 1);  // "file" is a file, so "file/child" has no folder
  EXPECT_EQ(Content("file"), "f");
}

}  // namespace
