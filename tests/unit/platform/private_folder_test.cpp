// Folders private to the user: made owner-only, tightened when they exist, refused when they are
// not the user's own folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/fs.h"
#include "platform/text.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

unsigned Mode(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFFu;
}

class PrivateFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/private-folder-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
  }
  void TearDown() override { fs::remove_all(root_); }
  static std::wstring W(const fs::path& p) { return Utf8ToWide(p.string()); }
  fs::path root_;
};

TEST_F(PrivateFolder, MissingLevelsAreMadeOwnerOnly) {
  const fs::path folder = root_ / "data" / "program" / "webkit";
  ASSERT_TRUE(CreatePrivateFolder(W(folder)));
  for (const fs::path& level : {root_ / "data", root_ / "data" / "program", folder}) {
    EXPECT_EQ(Mode(level), 0700u) << level;
  }
  // Again: nothing changes, still true; a trailing slash names the same folder.
  EXPECT_TRUE(CreatePrivateFolder(W(folder)));
  EXPECT_TRUE(CreatePrivateFolder(W(folder.string() + "/")));
  EXPECT_EQ(Mode(folder), 0700u);
}

TEST_F(PrivateFolder, AnExistingOpenFolderIsTightenedAndItsContentKept) {
  const fs::path folder = root_ / "program";
  fs::create_directory(folder);
  ::chmod(folder.c_str(), 0755);
  std::ofstream(folder / "cookies.sqlite") << "data";
  ASSERT_TRUE(CreatePrivateFolder(W(folder)));
  EXPECT_EQ(Mode(folder), 0700u);
  EXPECT_TRUE(fs::exists(folder / "cookies.sqlite"));
  // Levels above that already existed are not the program's: left as they are.
  ::chmod(root_.c_str(), 0755);
  ASSERT_TRUE(CreatePrivateFolder(W(folder)));
  EXPECT_EQ(Mode(root_), 0755u);
}

TEST_F(PrivateFolder, WhatIsNotAFolderOfTheUsersOwnIsRefused) {
  std::ofstream(root_ / "file") << "x";
  fs::create_directory(root_ / "target");
  ::chmod((root_ / "target").c_str(), 0755);
  fs::create_directory_symlink(root_ / "target", root_ / "link");
  EXPECT_FALSE(CreatePrivateFolder(W(root_ / "file")));
  EXPECT_FALSE(CreatePrivateFolder(W(root_ / "link")));
  EXPECT_EQ(Mode(root_ / "target"), 0755u) << "the link's target was changed";
  EXPECT_FALSE(CreatePrivateFolder(W(root_ / "file" / "below")));
  EXPECT_FALSE(CreatePrivateFolder(L""));
}

}  // namespace
