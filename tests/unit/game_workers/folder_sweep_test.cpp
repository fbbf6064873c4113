// The cache folder sweep on a real folder tree.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/workers/folder_sweep.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh temporary tree with two folders: "cache", which is swept, and "outside",
// a sibling that no sweep may touch.
class SweepTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the XXXXXX in place, so it needs a writable buffer. A null result means no
    // folder was made, and the ASSERT then stops SetUp.
    std::string tmpl = (fs::temp_directory_path() / "dkmr-sweep-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    cache_ = root_ / "cache";
    outside_ = root_ / "outside";
    fs::create_directories(cache_);
    fs::create_directories(outside_);
  }
  void TearDown() override {
    // Give back write permission wherever a test took it, so that everything can go.
    for (auto& e : fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied)) {
      // Links are skipped because chmod follows them; restoring modes through a link would change
      // a target outside the tree. skip_permission_denied lets the walk continue past folders it
      // cannot enter.
      if (!e.is_symlink()) ::chmod(e.path().c_str(), 0755);
    }
    // The error_code overload keeps TearDown from throwing if something still cannot be removed.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  static void Write(const fs::path& p) {
    // The parent folders are created first, so a nested path such as
    // "Content.IE5/ABCD1234/logo[1].png" can be written in one call.
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  }
  // SweepFolder takes a wide path, so the UTF-8 form of the cache path is converted first.
  void Sweep() { game_workers::SweepFolder(platform::Utf8ToWide(cache_.string())); }

  fs::path root_, cache_, outside_;
};

// A desktop.ini in any letter case survives, and so does every folder on the way down to one. A
// folder that holds none, such as EFGH5678 or Low/other, goes together with its contents.
// "notdesktop.ini" only ends with the name, so it goes.
TEST_F(SweepTree, KeepsDesktopIniAndTheFoldersHoldingOneEverythingElseGoes) {
  struct Entry {
    const char* path;
    bool survives;
  } files[] = {
      {"desktop.ini", true},
      {"page.html", false},
      {"Content.IE5/DESKTOP.INI", true},
      {"Content.IE5/ABCD1234/desktop.ini", true},
      {"Content.IE5/ABCD1234/logo[1].png", false},
      {"Content.IE5/EFGH5678/script[2].js", false},
      {"Low/deep/er/Desktop.Ini", true},
      {"Low/deep/er/style.css", false},
      {"Low/other/a.txt", false},
      {"notdesktop.ini", false},
  };
  for (const Entry& e : files) Write(cache_ / e.path);
  Sweep();
  for (const Entry& e : files) EXPECT_EQ(fs::exists(cache_ / e.path), e.survives) << e.path;
  struct Folder {
    const char* path;
    bool survives;
  } folders[] = {
      {"Content.IE5", true}, {"Content.IE5/ABCD1234", true}, {"Content.IE5/EFGH5678", false},
      {"Low", true},         {"Low/deep/er", true},          {"Low/other", false},
  };
  // Low survives only because Low/deep/er below it still holds a Desktop.Ini.
  for (const Folder& f : folders) EXPECT_EQ(fs::exists(cache_ / f.path), f.survives) << f.path;
  EXPECT_TRUE(fs::exists(cache_));  // the swept folder itself stays
}

// The file is made 0444 and both folders 0555. The sweep must still empty and remove them, so it
// has to make them writable before it deletes.
TEST_F(SweepTree, ReadOnlyFilesAndFoldersAreEmptiedToo) {
  Write(cache_ / "locked.bin");
  Write(cache_ / "closed/inner.bin");
  Write(cache_ / "closed/sub/more.bin");
  ::chmod((cache_ / "locked.bin").c_str(), 0444);
  ::chmod((cache_ / "closed/sub").c_str(), 0555);
  ::chmod((cache_ / "closed").c_str(), 0555);
  // A read-only folder that keeps its desktop.ini stays, made writable: the attribute is cleared
  // on the way (visible even where permissions are not enforced, as for the superuser).
  Write(cache_ / "kept/desktop.ini");
  ::chmod((cache_ / "kept").c_str(), 0555);
  Sweep();
  EXPECT_FALSE(fs::exists(cache_ / "locked.bin"));
  EXPECT_FALSE(fs::exists(cache_ / "closed"));
  struct stat st;
  ASSERT_EQ(::stat((cache_ / "kept").c_str(), &st), 0);
  // An exact 0755 shows the read-only mode was cleared, even when running as the superuser, where
  // removal would work without it.
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  EXPECT_TRUE(fs::exists(cache_ / "kept/desktop.ini"));
}

// Links to a file, to a folder and to "outside" itself are removed as links. "sub", which held
// only a link, goes as well, and nothing behind the links is touched.
TEST_F(SweepTree, SymbolicLinksGoThemselvesTheirTargetsStay) {
  Write(outside_ / "precious.txt");
  Write(outside_ / "folder/keep.txt");
  fs::create_symlink(outside_ / "precious.txt", cache_ / "file-link");
  fs::create_symlink(outside_ / "folder", cache_ / "folder-link");
  fs::create_directories(cache_ / "sub");
  fs::create_symlink(outside_, cache_ / "sub" / "up-link");
  // A read-only target must not be made writable through a link either.
  ::chmod((outside_ / "precious.txt").c_str(), 0444);
  Sweep();
  for (const char* link : {"file-link", "folder-link", "sub"}) {
    // symlink_status looks at the link itself, so a link that is left dangling would still count
    // as existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(cache_ / link))) << link;
  }
  EXPECT_TRUE(fs::exists(outside_ / "precious.txt"));
  EXPECT_TRUE(fs::exists(outside_ / "folder/keep.txt"));
  struct stat st;
  ASSERT_EQ(::stat((outside_ / "precious.txt").c_str(), &st), 0);
  // The mode is still 0444, which proves no chmod reached the target through the link.
  EXPECT_EQ(st.st_mode & 0777, 0444u);
}

// A missing folder and an empty path both return quietly, without creating the folder or touching
// its siblings.
TEST_F(SweepTree, MissingFolderIsNoError) {
  game_workers::SweepFolder(platform::Utf8ToWide((root_ / "absent").string()));
  game_workers::SweepFolder(L"");
  EXPECT_FALSE(fs::exists(root_ / "absent"));
  EXPECT_TRUE(fs::exists(outside_));
}

}  // namespace
