// The payload archive opened and unpacked where the folder names are outside the ANSI code page:
// Chinese names (a Chinese user name on a system whose code page has no Chinese), a Vietnamese
// letter no Chinese or Western code page holds, and a character beyond the 16-bit range.
#include <gtest/gtest.h>

#include <string>

#include "beside_program.h"
#include "payload_extract.h"
#include "platform/text.h"
#include "scratch_folder.h"

namespace {

struct NamedFolder {
  const char* what;
  std::wstring name;
};

TEST(ExtractNames, ArchiveAndTargetFoldersWithAnyNameAreUnpacked) {
  const std::wstring payload = platform::Utf8ToWide(BesideProgram("NamesPayload.zip"));
  ASSERT_NE(FileBytes(payload), "<missing>") << "the test's payload is not beside the program";
  const NamedFolder cases[] = {
      {"Chinese", L"玩家张伟"},
      {"outside every ANSI code page", L"Nguy\x1EC5n \x1EA5p"},
      {"beyond 16 bits", L"\U0001F3AE game"},
      {"all of them", L"玩家\x1EA5\U0001F3AE"},
  };
  for (const NamedFolder& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder dir;
    // The archive lies in a folder of that name, and is unpacked into another one below it.
    const std::wstring downloads = dir / c.name;
    ASSERT_TRUE(::CreateDirectoryW(downloads.c_str(), nullptr));
    const std::wstring archive = downloads + L"\\AllExe.zip";
    ASSERT_TRUE(::CopyFileW(payload.c_str(), archive.c_str(), FALSE));
    const std::wstring target = downloads + L"\\AppData\\" + c.name + L"\\dkmrhold";

    installer::ExtractCounts counts;
    if (installer::ExtractPayload(target, archive, {}, &counts) != 1) {
      ADD_FAILURE() << "the archive was not opened";
      continue;
    }
    EXPECT_EQ(counts.written, 2);
    EXPECT_EQ(counts.failed + counts.refused + counts.kept, 0);
    EXPECT_EQ(FileBytes(target + L"\\greeting.txt"), "hello from the payload\n");
    EXPECT_EQ(FileBytes(target + L"\\settings.ini"), "[dkmr]\nstart=0\n");
  }
}

TEST(ExtractNames, AMissingArchiveUnderSuchANameDoesNothing) {
  ScratchFolder dir;
  const std::wstring target = dir / L"玩家\\dkmrhold";
  EXPECT_EQ(installer::ExtractPayload(target, dir / L"玩家\x1EA5\\AllExe.zip"), 0);
}

}  // namespace
