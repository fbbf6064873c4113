// Files, folders and the user's own folders through the system's file and shell functions.
#include <gtest/gtest.h>

#include <array>

#include "platform/folders.h"
#include "platform/fs.h"
#include "scratch_folder.h"

using platform::CanonicalPath;
using platform::CreateDirectories;
using platform::CreatePrivateFolder;
using platform::FileTimes;
using platform::Folder;
using platform::GetAppDataFolder;
using platform::GetConfigFolder;
using platform::GetDesktopFolder;
using platform::GetHomeFolder;
using platform::GetStartMenuFolder;
using platform::IsFolder;
using platform::IsFolderEmpty;
using platform::LocalTimeToUnix;
using platform::NewFile;
using platform::PathExists;
using platform::ReadWholeFile;
using platform::WriteFileAtomically;

namespace {

TEST(WinFiles, AttributesFoldersAndRemoval) {
  ScratchFolder dir;
  const std::wstring deep = dir.path().generic_wstring() + L"/a/b/中文";  // '/' as product code writes it
  // An absent path reports the invalid-attributes value rather than an error code.
  EXPECT_EQ(platform::GetFileAttributes(deep), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(platform::CreateDirectory(deep));  // one level only
  EXPECT_TRUE(CreateDirectories(deep));
  EXPECT_TRUE(CreateDirectories(deep + L"/"));  // existing: still true
  EXPECT_TRUE(IsFolder(deep));
  EXPECT_TRUE(IsFolderEmpty(deep));
  ASSERT_TRUE(PutFile(dir / L"a\\b\\中文\\f.txt", "x"));
  EXPECT_FALSE(IsFolderEmpty(deep));
  EXPECT_FALSE(IsFolder(deep + L"/f.txt"));
  EXPECT_TRUE(PathExists(deep + L"/f.txt"));
  EXPECT_FALSE(platform::RemoveDirectory(deep));  // not empty
  EXPECT_FALSE(platform::DeleteFile(deep));       // a folder is not a file
  EXPECT_TRUE(platform::DeleteFile(deep + L"/f.txt"));
  EXPECT_FALSE(platform::DeleteFile(deep + L"/f.txt"));
  EXPECT_TRUE(platform::RemoveDirectory(deep));
  EXPECT_FALSE(PathExists(deep));
  // An empty path is refused rather than treated as the current folder.
  EXPECT_FALSE(CreateDirectories(L""));
  ASSERT_TRUE(PutFile(dir / L"plain", "x"));
  EXPECT_FALSE(CreateDirectories(dir / L"plain\\below"));  // a file is in the way
}

TEST(WinFiles, AtomicWritesReplaceWholeFilesAndHonourTheReadOnlyBit) {
  ScratchFolder dir;
  const std::wstring path = dir / L"data.bin";
  const std::array<std::uint8_t, 4> first{1, 2, 3, 4};
  const std::array<std::uint8_t, 2> second{9, 8};
  ASSERT_TRUE(WriteFileAtomically(path, first));
  EXPECT_EQ(ReadWholeFile(path, 100), std::string("\x01\x02\x03\x04"));
  // The mode has no write bits and shows up as the read-only attribute.
  ASSERT_TRUE(WriteFileAtomically(path, second, 0444));
  EXPECT_EQ(ReadWholeFile(path, 100), std::string("\x09\x08"));
  EXPECT_TRUE(platform::GetFileAttributes(path) & FILE_ATTRIBUTE_READONLY);
  // A read-only file is replaced too, as a rename does elsewhere.
  ASSERT_TRUE(WriteFileAtomically(path, first));
  EXPECT_EQ(ReadWholeFile(path, 100)->size(), 4u);
  // A file over the limit yields nothing at all, not a truncated prefix.
  EXPECT_FALSE(ReadWholeFile(path, 3));  // larger than allowed
  EXPECT_FALSE(ReadWholeFile(dir / L"absent", 100));
  // A missing parent folder is not created, so the write fails.
  EXPECT_FALSE(WriteFileAtomically(dir / L"absent\\x", first));
  // Nothing but the file is left in the folder.
  EXPECT_EQ(Folder::Open(dir.path().wstring(), false)->ChildNames(), std::vector<std::wstring>{L"data.bin"});
}

TEST(WinFiles, NewFilesAppearOnlyOnCommitWithTheirAttributesAndTimes) {
  ScratchFolder dir;
  // With true, the missing folder is made, and opening the child folder likewise makes it.
  std::unique_ptr<Folder> base = Folder::Open(dir.path().generic_wstring() + L"/payload", true);
  ASSERT_TRUE(base);
  std::unique_ptr<Folder> child = base->OpenChild(L"bin", true);
  ASSERT_TRUE(child);
  EXPECT_EQ(base->ChildAttributes(L"bin") & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
  {
    // The new file lives only in this block and is destroyed without Commit.
    auto dropped = NewFile::Create(*child, L"dropped.txt");
    ASSERT_TRUE(dropped);
    ASSERT_TRUE(dropped->Write("gone", 4));
  }
  EXPECT_TRUE(child->ChildNames().empty());  // destroyed without Commit: nothing left

  ASSERT_TRUE(PutFile(dir / L"payload\\bin\\game.dat", "old"));
  auto file = NewFile::Create(*child, L"game.dat");
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->Write("new data", 8));
  EXPECT_EQ(FileBytes(dir / L"payload\\bin\\game.dat"), "old");  // untouched until the commit
  const std::int64_t when = 1262304000;  // 2010-01-01 00:00:00 UTC
  ASSERT_TRUE(file->Commit(FILE_ATTRIBUTE_READONLY, false, FileTimes{when, when, when}));
  EXPECT_EQ(FileBytes(dir / L"payload\\bin\\game.dat"), "new data");
  const platform::DWORD a = child->ChildAttributes(L"game.dat");
  EXPECT_TRUE(a & FILE_ATTRIBUTE_READONLY);
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(::GetFileAttributesExW((dir / L"payload\\bin\\game.dat").c_str(), GetFileExInfoStandard, &data));
  // The two halves of the file time join into one 64-bit tick count.
  const std::uint64_t write = (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                              data.ftLastWriteTime.dwLowDateTime;
  // Unix seconds become file time at ten million 100-ns ticks per second plus the fixed offset
  // between the two epochs.
  EXPECT_EQ(write, static_cast<std::uint64_t>(when) * 10000000ULL + 116444736000000000ULL);
  EXPECT_EQ(child->ChildNames(), std::vector<std::wstring>{L"game.dat"});

  // A read-only file resists deletion until its read-only bit is cleared.
  EXPECT_FALSE(child->DeleteChild(L"game.dat"));  // read-only
  EXPECT_TRUE(child->ClearChildReadOnly(L"game.dat"));
  EXPECT_TRUE(child->DeleteChild(L"game.dat"));
  EXPECT_EQ(child->ChildAttributes(L"game.dat"), INVALID_FILE_ATTRIBUTES);
  // No Folder object for the child folder stays open while that folder is removed.
  child.reset();
  // Deleting a child is only for files; folders go through the removal of child folders.
  EXPECT_FALSE(base->DeleteChild(L"bin"));  // a folder
  EXPECT_TRUE(base->RemoveChildFolder(L"bin"));
}

TEST(WinFiles, NamesThatLeaveTheFolderAreRefused) {
  ScratchFolder dir;
  std::unique_ptr<Folder> base = Folder::Open(dir.path().wstring(), false);
  ASSERT_TRUE(base);
  ASSERT_TRUE(PutFile(dir / L"file", "x"));
  // Each of these names is empty, a dot name, escapes through a parent, carries a separator or is
  // drive-relative, and all three calls refuse every one.
  for (const wchar_t* name : {L"", L".", L"..", L"..\\x", L"a/b", L"C:x"}) {
    EXPECT_FALSE(base->OpenChild(name, true)) << name;
    EXPECT_FALSE(NewFile::Create(*base, name)) << name;
    EXPECT_EQ(base->ChildAttributes(name), INVALID_FILE_ATTRIBUTES) << name;
  }
  EXPECT_FALSE(base->OpenChild(L"file", true));  // a file, not a folder
  EXPECT_FALSE(base->DeleteChild(L"..\\file"));
  // Opening without create fails both on a file and on an absent path.
  EXPECT_FALSE(Folder::Open(dir / L"file", false));
  EXPECT_FALSE(Folder::Open(dir / L"absent", false));
}

TEST(WinFiles, CanonicalPathsTimesAndLocalTime) {
  ScratchFolder dir;
  ASSERT_TRUE(CreateDirectories(dir / L"x\\y"));
  const std::wstring messy = dir.path().generic_wstring() + L"/x/./y/../y";
  EXPECT_EQ(CanonicalPath(messy), CanonicalPath(dir / L"x\\y"));
  EXPECT_NE(CanonicalPath(messy).find(L"\\x\\y"), std::wstring::npos);
  // Even though the trailing parent step would cancel it, an absent component makes the result
  // empty, so the path is resolved against what exists and not as text.
  EXPECT_EQ(CanonicalPath(dir / L"x\\absent\\.."), L"");
  ASSERT_TRUE(PutFile(dir / L"t", "x"));
  // Only the third time is given; the other two are left unset.
  EXPECT_TRUE(platform::SetFileTime(dir / L"t", FileTimes{std::nullopt, std::nullopt, 1000000000}));
  // An absent file fails even when there are no times to set.
  EXPECT_FALSE(platform::SetFileTime(dir / L"absent", FileTimes{}));
  // Local calendar times: the zone's own offset, whatever it is, and invalid dates refused.
  auto noon = LocalTimeToUnix(2020, 6, 15, 12, 0, 0);
  ASSERT_TRUE(noon);
  // The margin of 15 hours lets any zone offset pass while still catching gross errors.
  EXPECT_LT(std::llabs(*noon - 1592222400), 15 * 3600);
  // Consecutive seconds differ by exactly one, so seconds are not dropped or rounded.
  EXPECT_EQ(*LocalTimeToUnix(2020, 6, 15, 12, 0, 1) - *noon, 1);
  // An impossible day, a thirteenth month and hour 24 are each refused rather than normalized.
  EXPECT_FALSE(LocalTimeToUnix(2020, 2, 30, 0, 0, 0));
  EXPECT_FALSE(LocalTimeToUnix(2020, 13, 1, 0, 0, 0));
  EXPECT_FALSE(LocalTimeToUnix(2020, 1, 1, 24, 0, 0));
}

TEST(WinFiles, PrivateFolderIsMadeAndAFileIsRefused) {
  ScratchFolder dir;
  // Nested folders are made in one call, and repeating the call still succeeds.
  EXPECT_TRUE(CreatePrivateFolder(dir / L"p\\q"));
  EXPECT_TRUE(IsFolder(dir / L"p\\q"));
  EXPECT_TRUE(CreatePrivateFolder(dir / L"p\\q"));  // again: still ours
  ASSERT_TRUE(PutFile(dir / L"p\\file", "x"));
  // A file already standing at the path is refused.
  EXPECT_FALSE(CreatePrivateFolder(dir / L"p\\file"));
  EXPECT_FALSE(CreatePrivateFolder(L""));
}

TEST(WinFolders, UserFoldersAreAbsoluteExistingAndDistinct) {
  const struct {
    const char* what;
    std::wstring path;
  } folders[] = {{"home", GetHomeFolder()},       {"appdata", GetAppDataFolder()},     {"config", GetConfigFolder()},
                 {"desktop", GetDesktopFolder()}, {"startmenu", GetStartMenuFolder()}};
  for (const auto& f : folders) {
    // A length of at least 3 with ':' second means a drive-letter absolute path, written with
    // backslashes only and no trailing separator.
    ASSERT_GE(f.path.size(), 3u) << f.what;
    EXPECT_EQ(f.path[1], L':') << f.what;
    EXPECT_EQ(f.path.find(L'/'), std::wstring::npos) << f.what;
    EXPECT_NE(f.path.back(), L'\\') << f.what;
    EXPECT_TRUE(IsFolder(f.path)) << f.what;
  }
  EXPECT_NE(GetDesktopFolder(), GetAppDataFolder());
  EXPECT_NE(GetStartMenuFolder(), GetDesktopFolder());
  // The application data and desktop folders lie below the home folder.
  EXPECT_EQ(GetAppDataFolder().rfind(GetHomeFolder() + L"\\", 0), 0u);
  EXPECT_EQ(GetDesktopFolder().rfind(GetHomeFolder() + L"\\", 0), 0u);
}

}  // namespace
