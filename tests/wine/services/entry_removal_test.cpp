// The uninstaller's entry removal on Windows: whole trees go, read-only files included, and a
// link inside a tree is removed as a link while what it points to stays.
#include <gtest/gtest.h>

#include <algorithm>

#include "entry_removal.h"
#include "platform/fs.h"
#include "scratch_folder.h"

namespace {

TEST(WinEntryRemoval, RemovesTreesButNeverFollowsALink) {
  ScratchFolder dir;
  ASSERT_TRUE(platform::CreateDirectories(dir / L"game\\data\\deep"));
  ASSERT_TRUE(platform::CreateDirectories(dir / L"outside"));
  ASSERT_TRUE(PutFile(dir / L"outside\\keep.txt", "mine"));
  ASSERT_TRUE(PutFile(dir / L"game\\data\\deep\\a.bin", "a"));
  ASSERT_TRUE(PutFile(dir / L"game\\ro.txt", "r"));
  ASSERT_TRUE(::SetFileAttributesW((dir / L"game\\ro.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  // The directory link inside the tree points at the sibling folder, whose file must outlive the
  // tree's removal.
  ASSERT_TRUE(::CreateSymbolicLinkW((dir / L"game\\link").c_str(), (dir / L"outside").c_str(),
                                   SYMBOLIC_LINK_FLAG_DIRECTORY));

  std::unique_ptr<platform::Folder> base = platform::Folder::Open(dir.path().wstring(), false);
  ASSERT_TRUE(base);
  std::vector<std::wstring> names = unists::FolderEntries(*base);
  // The names are sorted so the comparison does not depend on the order of the listing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"game", L"outside"}));

  // Empty names, dot names, names with either separator and drive-relative names are all refused.
  // The next check shows that none of them removed anything.
  for (const wchar_t* bad : {L"", L".", L"..", L"game\\data", L"game/data", L"C:game"}) {
    EXPECT_FALSE(unists::RemoveEntryTree(*base, bad)) << bad;
  }
  EXPECT_TRUE(platform::PathExists(dir / L"game\\data\\deep\\a.bin"));

  EXPECT_TRUE(unists::RemoveEntryTree(*base, L"game"));
  EXPECT_FALSE(platform::PathExists(dir / L"game"));
  // The tree went, its read-only file and link included, yet the target's file is intact, so the
  // link was removed as a link and was not entered.
  EXPECT_EQ(FileBytes(dir / L"outside\\keep.txt"), "mine");
  // Removing an entry that is already absent counts as success.
  EXPECT_TRUE(unists::RemoveEntryTree(*base, L"never-there"));
}

}  // namespace
