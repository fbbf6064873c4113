// The uninstaller's run over a real installation in a temporary home: the question and the
// outcome as message boxes (answered by the test desktop), the refusal while the client runs,
// and the removal of the client's browser data without following links out of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "client_data.h"
#include "install_app.h"
#include "platform/headless.h"
#include "platform/text.h"
#include "temp_dir.h"
#include "uninstall_run.h"
#include "zip_builder.h"

namespace fs = std::filesystem;

namespace {

using unists::ClientDataFolder;
using unists::RunUninstall;
using unists::UninstallSetup;

// The parent folders are created first, so one call places a file at any depth. The stream is a
// temporary, so it is flushed and closed at the end of the statement.
void Touch(const fs::path& p, const std::string& text = "x") {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

// Each test starts from a real installation made by CGameInstallApp inside a fresh temporary home.
// That home also holds browser leftovers in the client's data and cache folders, and links from
// those folders into the player's own files.
class UninstallRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // HOME must point at the temporary folder before the installer runs, so that the install
    // folder, the menu entry and the desktop link all land inside it.
    UseAsHome(home_);
    installer::InstallServices s;
    // The installer's services are stubbed: no client runs, starting a program always succeeds,
    // and the program path is a fixed name.
    s.isClientRunning = [] { return false; };
    s.startProgram = [](const std::wstring&, const std::wstring&) { return true; };
    s.programPath = [] { return std::wstring(L"/x/abc_1.exe"); };
    installer::CGameInstallApp app(std::move(s));
    app.InitInstance();
    // Stopping here if installing failed matters because every later check assumes the
    // installation and its manifest exist.
    ASSERT_TRUE(app.failure().empty()) << platform::WideToUtf8(app.failure());
    ASSERT_TRUE(fs::exists(Manifest()));

    // What the client's browser engine leaves, as the desktop backend names it.
    Touch(Data() / "webkit/cookies.sqlite", "login");
    Touch(Data() / "webkit/localstorage/http_127.0.0.1_18080.localstorage");
    Touch(Cache() / "webkit/WebKitCache/Version 16/Records/ABC/Resource/0");
    Touch(Cache() / "webext-0123456789abcdef/libdkmrwebext.so");
    // Names that are not UTF-8 (a file and a folder).
    Touch(Data() / "webkit/\xff\xfe-file");
    // The scripted run expects the whole cache folder to be gone, so entries with these
    // unconvertible names must be removed too.
    Touch(Cache() / "webkit/\xb2\xe2\xca\xd4/\xc3(.bin");
    // Links in it that point at the player's own things.
    Touch(home_.path() / "mine/keep.txt", "mine");
    // These links point into home_/mine. ExpectPlayersFilesIntact later shows that removing the
    // data folders deletes the links but not what they point at.
    fs::create_directory_symlink(home_.path() / "mine", Data() / "webkit/linked-folder");
    fs::create_symlink(home_.path() / "mine/keep.txt", Cache() / "webkit/linked-file");
  }
  // Each test installs the headless desktop itself. Resetting the backend here keeps one test's
  // backend and recorded boxes from reaching the next test.
  void TearDown() override { platform::SetBackend(nullptr); }

  fs::path Folder() const { return home_.path() / ".local/share/playden/dkmrhold"; }
  fs::path Manifest() const { return Folder() / "unist/unist.xml"; }
  // The data and cache folders are named after the client program, as the ClientDataFolders test
  // at the end confirms.
  fs::path Data() const { return home_.path() / ".local/share/Zorvikdkmr.exe"; }
  fs::path Cache() const { return home_.path() / ".cache/Zorvikdkmr.exe"; }

  // dialogs decides whether the run asks and reports through message boxes; false is the scripted
  // run. The client check reads clientRuns_ when it is called, so a test may change that flag
  // after building the setup.
  UninstallSetup Setup(bool dialogs) {
    UninstallSetup s;
    s.manifest = Manifest().wstring();
    s.home = home_.wstr();
    s.startMenu = (home_.path() / ".local/share/applications").wstring();
    s.dataHome = (home_.path() / ".local/share").wstring();
    s.cacheHome = (home_.path() / ".cache").wstring();
    s.isClientRunning = [this] { return clientRuns_; };
    s.dialogs = dialogs;
    return s;
  }

  // True only while an install-folder file, the desktop link and both kinds of browser data all
  // remain. It shows that a refused or cancelled run removed nothing.
  bool StillInstalled() const {
    return fs::exists(Folder() / "Zorvikdkmr.exe") && fs::exists(home_.path() / "Desktop/Duskmere.desktop") &&
           fs::exists(Data() / "webkit/cookies.sqlite") && fs::exists(Cache() / "webext-0123456789abcdef");
  }
  // The linked-to file must keep its content, and the Desktop folder must survive even though the
  // desktop link inside it is removed.
  void ExpectPlayersFilesIntact() const {
    EXPECT_EQ(testzip::ReadFile((home_.path() / "mine/keep.txt").string()), "mine");
    EXPECT_TRUE(fs::exists(home_.path() / "Desktop"));
  }

  TempDir home_;
  bool clientRuns_ = false;
};

// With dialogs off, the run records no message box. It returns kUninstalled after removing the
// install folder, the desktop link and both client data folders.
TEST_F(UninstallRun, ScriptedRunAsksNothingAndRemovesTheBrowserData) {
  auto& desk = platform::headless::Install();
  EXPECT_EQ(RunUninstall(Setup(false)), unists::kUninstalled);
  EXPECT_TRUE(desk.messageBoxes.empty());
  EXPECT_FALSE(fs::exists(Folder()));
  EXPECT_FALSE(fs::exists(home_.path() / "Desktop/Duskmere.desktop"));
  EXPECT_FALSE(fs::exists(Data()));
  EXPECT_FALSE(fs::exists(Cache()));
  EXPECT_TRUE(fs::exists(home_.path() / ".cache"));  // the cache folder itself is the desktop's
  ExpectPlayersFilesIntact();
}

// The first scripted answer is used for the question. IDCANCEL ends the run with kCancelled after
// exactly one box.
TEST_F(UninstallRun, DesktopRunAsksFirstAndCancelLeavesEverything) {
  auto& desk = platform::headless::Install();
  desk.answers = {platform::IDCANCEL};
  EXPECT_EQ(RunUninstall(Setup(true)), unists::kCancelled);
  ASSERT_EQ(desk.messageBoxes.size(), 1u);
  const auto& question = desk.messageBoxes[0];
  EXPECT_EQ(question.caption, L"卸载Duskmere");
  EXPECT_EQ(question.type, platform::MB_OKCANCEL | platform::MB_ICONQUESTION);
  EXPECT_NE(question.text.find(L"确定要卸载 Duskmere 吗？"), std::wstring::npos);
  EXPECT_TRUE(StillInstalled());
}

TEST_F(UninstallRun, DesktopRunShowsTheOutcomeAfterOk) {
  auto& desk = platform::headless::Install();
  desk.answers = {platform::IDOK};
  EXPECT_EQ(RunUninstall(Setup(true)), unists::kUninstalled);
  ASSERT_EQ(desk.messageBoxes.size(), 2u);
  // Only the low four bits of the type are compared, so the icon flag combined into it does not
  // affect the check.
  EXPECT_EQ(desk.messageBoxes[0].type & 0xF, platform::MB_OKCANCEL);
  const auto& outcome = desk.messageBoxes[1];
  EXPECT_EQ(outcome.caption, L"卸载Duskmere");
  EXPECT_EQ(outcome.text, L"Duskmere 已卸载。");
  EXPECT_EQ(outcome.type, platform::MB_OK | platform::MB_ICONINFORMATION);
  EXPECT_FALSE(fs::exists(Folder()));
  EXPECT_FALSE(fs::exists(Data()));
  ExpectPlayersFilesIntact();
}

// Files the client wrote into the install folder after installing appear in no manifest record.
// They go only through wholeFolder, after releaseInstallFolder is called exactly once with that
// folder.
TEST_F(UninstallRun, TheInstallFolderGoesWithWhatTheClientAddedToIt) {
  platform::headless::Install();
  Touch(Folder() / "logs/today.log");
  Touch(Folder() / "update.tmp");
  fs::create_directory_symlink(home_.path() / "mine", Folder() / "linked-folder");
  UninstallSetup s = Setup(false);
  std::vector<std::wstring> released;
  s.releaseInstallFolder = [&released](const std::wstring& folder) {
    released.push_back(folder);
    return true;
  };
  EXPECT_EQ(RunUninstall(s), unists::kUninstalled);
  EXPECT_EQ(released, std::vector<std::wstring>{Folder().wstring()});
  EXPECT_FALSE(fs::exists(Folder()));
  // The empty parent folder under .local/share is removed too, matching the last folder in the
  // plan test.
  EXPECT_FALSE(fs::exists(Folder().parent_path()));  // the install root made for it
  ExpectPlayersFilesIntact();  // the link in it went, not what it pointed at
}

// When releaseInstallFolder returns false, unlisted content stays while listed files are still
// removed. The run returns kIncomplete, and its outcome box names the folder it could not remove.
TEST_F(UninstallRun, AnInstallFolderThatCannotBeReleasedStaysAndSaysSo) {
  auto& desk = platform::headless::Install();
  desk.answers = {platform::IDOK};
  Touch(Folder() / "logs/today.log");
  UninstallSetup s = Setup(true);
  s.releaseInstallFolder = [](const std::wstring&) { return false; };
  EXPECT_EQ(RunUninstall(s), unists::kIncomplete);
  EXPECT_TRUE(fs::exists(Folder() / "logs/today.log"));
  EXPECT_FALSE(fs::exists(Folder() / "Zorvikdkmr.exe"));  // the listed files still go
  ASSERT_EQ(desk.messageBoxes.size(), 2u);
  EXPECT_NE(desk.messageBoxes[1].text.find(L"无法删除：" + Folder().wstring()), std::wstring::npos);
}

TEST_F(UninstallRun, NothingIsReleasedBeforeThePlayerAgrees) {
  auto& desk = platform::headless::Install();
  desk.answers = {platform::IDCANCEL};
  UninstallSetup s = Setup(true);
  bool released = false;
  // The assignment inside the return both records the call and yields true.
  s.releaseInstallFolder = [&released](const std::wstring&) { return released = true; };
  EXPECT_EQ(RunUninstall(s), unists::kCancelled);
  EXPECT_FALSE(released);
  EXPECT_TRUE(StillInstalled());
}

TEST_F(UninstallRun, RefusalWhileTheClientRunsIsShownWithoutAQuestion) {
  auto& desk = platform::headless::Install();
  clientRuns_ = true;
  EXPECT_EQ(RunUninstall(Setup(true)), unists::kClientRunning);
  ASSERT_EQ(desk.messageBoxes.size(), 1u);
  EXPECT_EQ(desk.messageBoxes[0].text, L"Duskmere 正在运行，请先退出游戏再卸载。");
  EXPECT_EQ(desk.messageBoxes[0].type & 0xF, platform::MB_OK);
  EXPECT_TRUE(StillInstalled());
}

// The check made before the question sees no client, and every later check sees one. The run must
// therefore check again after OK, then stop with kClientRunning and a second box saying so.
TEST_F(UninstallRun, ClientStartedWhileTheQuestionIsOpenStopsTheRemoval) {
  auto& desk = platform::headless::Install();
  desk.answers = {platform::IDOK};
  UninstallSetup s = Setup(true);
  int asked = 0;
  s.isClientRunning = [&asked] { return asked++ > 0; };
  EXPECT_EQ(RunUninstall(s), unists::kClientRunning);
  ASSERT_EQ(desk.messageBoxes.size(), 2u);
  EXPECT_NE(desk.messageBoxes[1].text.find(L"正在运行"), std::wstring::npos);
  EXPECT_TRUE(StillInstalled());
}

// Without the manifest, the run shows one OK box and returns kIncomplete. Even the client data
// folders stay.
TEST_F(UninstallRun, UnreadableManifestIsShownAndNothingIsRemoved) {
  auto& desk = platform::headless::Install();
  fs::remove(Manifest());
  EXPECT_EQ(RunUninstall(Setup(true)), unists::kIncomplete);
  ASSERT_EQ(desk.messageBoxes.size(), 1u);
  EXPECT_NE(desk.messageBoxes[0].text.find(L"无法读取卸载清单"), std::wstring::npos);
  EXPECT_EQ(desk.messageBoxes[0].type & 0xF, platform::MB_OK);
  EXPECT_TRUE(fs::exists(Folder() / "Zorvikdkmr.exe"));
  EXPECT_TRUE(fs::exists(Data() / "webkit/cookies.sqlite"));
}

// The client's entries are removed but the cache folder is not: another program's file and an
// uppercase look-alike name stay in it. An extension-style name in the data folder also stays.
TEST_F(UninstallRun, OnlyTheClientsEntriesOfItsDataFoldersGo) {
  // Another program's file in the same folder, and look-alike names, stay with the folder.
  Touch(Cache() / "other-program.dat", "theirs");
  Touch(Cache() / "webext-0123456789ABCDEF/x");
  Touch(Data() / "webext-0123456789abcdef/x");  // the extension lives in the cache only
  EXPECT_EQ(RunUninstall(Setup(false)), unists::kUninstalled);
  EXPECT_FALSE(fs::exists(Cache() / "webkit"));
  EXPECT_FALSE(fs::exists(Cache() / "webext-0123456789abcdef"));
  EXPECT_EQ(testzip::ReadFile((Cache() / "other-program.dat").string()), "theirs");
  EXPECT_TRUE(fs::exists(Cache() / "webext-0123456789ABCDEF/x"));
  EXPECT_TRUE(fs::exists(Data() / "webext-0123456789abcdef/x"));
  EXPECT_FALSE(fs::exists(Data() / "webkit"));
  ExpectPlayersFilesIntact();
}

// Data() is replaced by a link to another folder. The run returns kIncomplete and leaves both the
// link and its target's file, yet it still removes the real cache folder.
TEST_F(UninstallRun, DataFolderThatIsALinkIsNotFollowed) {
  // The data folder's name points elsewhere: nothing there is the client's to remove.
  fs::remove_all(Data());
  Touch(home_.path() / "elsewhere/webkit/cookies.sqlite", "someone else's");
  fs::create_directory_symlink(home_.path() / "elsewhere", Data());
  EXPECT_EQ(RunUninstall(Setup(false)), unists::kIncomplete);
  EXPECT_EQ(testzip::ReadFile((home_.path() / "elsewhere/webkit/cookies.sqlite").string()), "someone else's");
  EXPECT_TRUE(fs::is_symlink(Data()));
  EXPECT_FALSE(fs::exists(Cache()));  // the cache folder was the client's own
}

// Cache home is set to a second temporary folder outside home, so the client folder there is left
// and the run reports kIncomplete. The data folder inside home is still removed.
TEST_F(UninstallRun, DataFoldersOutsideHomeAreLeft) {
  TempDir outside;
  Touch(outside.path() / "Zorvikdkmr.exe/webkit/cookies.sqlite", "login");
  UninstallSetup s = Setup(false);
  s.cacheHome = outside.wstr();
  EXPECT_EQ(RunUninstall(s), unists::kIncomplete);
  EXPECT_TRUE(fs::exists(outside.path() / "Zorvikdkmr.exe/webkit/cookies.sqlite"));
  EXPECT_FALSE(fs::exists(Data()));
}

// The data folder comes first and is not marked as cache. An empty data home drops its entry and
// leaves only the cache one.
TEST(ClientData, FoldersAreNamedAfterTheClientProgram) {
  auto folders = unists::ClientDataFolders(L"/h/.local/share", L"/h/.cache");
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0].path, L"/h/.local/share/Zorvikdkmr.exe");
  EXPECT_FALSE(folders[0].cache);
  EXPECT_EQ(folders[1].path, L"/h/.cache/Zorvikdkmr.exe");
  EXPECT_TRUE(folders[1].cache);
  EXPECT_EQ(unists::ClientDataFolders(L"", L"/h/.cache").size(), 1u);
}

// An absolute value wins, with its trailing slash dropped. A null, empty or relative value falls
// back to home plus "/.cache", and an empty home then gives an empty result.
TEST(ClientData, CacheHomeFollowsTheEnvironment) {
  EXPECT_EQ(unists::CacheHomeFrom(nullptr, L"/h"), L"/h/.cache");
  EXPECT_EQ(unists::CacheHomeFrom("/c/", L"/h"), L"/c");
  EXPECT_EQ(unists::CacheHomeFrom("relative", L"/h"), L"/h/.cache");  // relative values do not count
  EXPECT_EQ(unists::CacheHomeFrom("", L"/h"), L"/h/.cache");
  EXPECT_EQ(unists::CacheHomeFrom(nullptr, L""), L"");
}

// Matching is exact and case-sensitive. "webkit" counts in both folders, while "webext-" followed
// by exactly sixteen lowercase hex digits counts only in the cache folder. ".", ".." and the empty
// name never count.
TEST(ClientData, WhichEntriesAreTheClients) {
  const ClientDataFolder data{L"/h/.local/share/Zorvikdkmr.exe", false};
  const ClientDataFolder cache{L"/h/.cache/Zorvikdkmr.exe", true};
  struct Case {
    const wchar_t* name;
    bool inData, inCache;
  };
  const Case cases[] = {
      {L"webkit", true, true},
      {L"webext-0123456789abcdef", false, true},
      {L"webext-fedcba9876543210", false, true},
      {L"webext-0123456789ABCDEF", false, false},
      {L"webext-0123456789abcde", false, false},
      {L"webext-0123456789abcdef0", false, false},
      {L"webext-0123456789abcdeg", false, false},
      {L"webext-", false, false},
      {L"WebKit", false, false},
      {L"webkit2", false, false},
      {L".", false, false},
      {L"..", false, false},
      {L"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unists::IsClientDataEntry(data, c.name), c.inData) << platform::WideToUtf8(c.name);
    EXPECT_EQ(unists::IsClientDataEntry(cache, c.name), c.inCache) << platform::WideToUtf8(c.name);
  }
}

}  // namespace
