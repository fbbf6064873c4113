// The installer's run, into a temporary home, with the reports and the client start observed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#include <unzip.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "install_app.h"
#include "manifest.h"
#include "platform/osversion.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/resource.h"
#include "platform/text.h"
#include "temp_dir.h"
#include "zip_builder.h"

namespace fs = std::filesystem;

namespace {

// Collects what the injected services receive during one run. The update test clears it with
// `seen_ = {}` between its two runs, so its checks see only the second run.
struct Observed {
  std::vector<std::wstring> events;
  std::vector<std::wstring> userIds;
  std::vector<std::pair<std::wstring, std::wstring>> started;
  // Reports sent, answers received and the client start, in the order they happened.
  std::vector<std::wstring> order;
};

// Each test gets a fresh temporary home, so a run's folders, menu and desktop entries and manifest
// start from nothing. Tests that force an OS version depend on TearDown clearing it, so later
// tests see the real version again.
class InstallFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every path the tests check is built from `home_` (see `Folder()` and `ExpectedRecords`).
    // That only holds because this call runs before any test body starts the installer.
    UseAsHome(home_);
  }
  // Clearing the override here, rather than in each test, also covers a test that stops early on a
  // failed ASSERT.
  void TearDown() override { platform::SetVersionForTesting(std::nullopt); }

  // Runs `InitInstance` with closures that record into `seen_` and return fixed answers. It
  // returns the app so tests can inspect `failure()`, `installFolder()` and `records()`
  // afterwards. Even the tests whose payload fails expect `InitInstance` to return TRUE; they
  // learn of the failure from `failure()` instead.
  installer::CGameInstallApp Run(const std::wstring& installerName, bool clientRunning) {
    installer::InstallServices s;
    // Each report must carry the game id "dkmr". The event is logged and also queued in `pending_`
    // until `awaitReports` runs. For example, a first installation from "abc_123.exe" sends events
    // 1, 2, 3, each with user id "abc".
    s.sendUsageReport = [this](const std::wstring& uid, const std::wstring& game, const std::wstring& event) {
      EXPECT_EQ(game, L"dkmr");
      seen_.userIds.push_back(uid);
      seen_.events.push_back(event);
      seen_.order.push_back(L"send " + event);
      pending_.push_back(event);
    };
    // The stand-in log host answers only when the run waits for it.
    s.awaitReports = [this] {
      // Answers every queued report in send order and empties the queue. An "answer" entry in
      // `order` therefore marks the point where the installer waited, which the ordering test
      // depends on.
      for (const std::wstring& event : pending_) seen_.order.push_back(L"answer " + event);
      pending_.clear();
    };
    // The answer is fixed for the whole run. With true, the update test expects only events 1 and
    // 2 and no client start.
    s.isClientRunning = [clientRunning] { return clientRunning; };
    // Always reports success, so the installer goes on as if the client had started.
    s.startProgram = [this](const std::wstring& program, const std::wstring& folder) {
      seen_.started.emplace_back(program, folder);
      seen_.order.push_back(L"start");
      return true;
    };
    // Only the last component matters to the checks: the user id comes from the installer's file
    // name. For example, "abc_123.exe" gives "abc", "setup.exe" gives "setup", and "_.exe" gives
    // an empty id.
    s.programPath = [installerName] { return L"/some/where/" + installerName; };
    // This value is read back later as the registry entry's URLInfoAbout.
    s.homePage = L"http://home.example/";
    installer::CGameInstallApp app(std::move(s));
    EXPECT_EQ(app.InitInstance(), platform::TRUE);
    return app;
  }

  std::wstring H() const { return home_.wstr(); }
  // The trailing slash lets tests append file names directly, as in `Folder() + L"static.ini"`.
  std::wstring Folder() const { return H() + L"/.local/share/playden/dkmrhold/"; }

  TempDir home_;
  Observed seen_;
  std::vector<std::wstring> pending_;  // reports sent and not answered yet
};

// Builds, in order, the records one run should leave for home `h`. With no pin and a user id the
// list has 15 entries: the 13 fixed ones, the user id, then the final record. The Windows 7 case
// puts one more record first, and an empty user id drops one.
std::vector<__UNISTINFO> ExpectedRecords(const std::wstring& h, bool windows7, const std::wstring& userId) {
  const std::wstring inst = h + L"/.local/share/playden/dkmrhold/";
  // The inner menu folder sits inside an outer one of the same name. Both folders are listed again
  // after each of the two entries placed in them.
  const std::wstring outer = h + L"/.local/share/applications/程序/Duskmere";
  const std::wstring inner = outer + L"/Duskmere";
  std::vector<__UNISTINFO> r;
  if (windows7) r.push_back({L"Duskmere.desktop", 6});
  r.insert(r.end(), {{inner + L"/Duskmere.desktop", 3}, {inner, 4}, {outer, 4}, {h + L"/Desktop/Duskmere.desktop", 3},
                     {inner + L"/卸载Duskmere.desktop", 3}, {inner, 4}, {outer, 4}, {L"dkmrhold", 9},
                     {inst + L"Zorvikdkmr.exe", 3}, {inst + L"static.ini", 3}, {inst + L"unist", 4},
                     {L"Duskmere", 5}, {L"dkmr", 7}});
  // The type-8 record carries the user id and appears only when the id is non-empty.
  if (!userId.empty()) r.push_back({userId, 8});
  r.push_back({L"dkmrhold", 10});
  return r;
}

// The size is checked with ASSERT first, so the index loop can never read past either vector.
// Streaming `i` names the first record that differs.
void ExpectRecords(const std::vector<__UNISTINFO>& actual, const std::vector<__UNISTINFO>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].text, expected[i].text) << i;
    EXPECT_EQ(actual[i].type, expected[i].type) << i;
  }
}

TEST_F(InstallFlow, FirstInstallation) {
  auto app = Run(L"abc_123.exe", false);
  EXPECT_EQ(app.failure(), L"");
  EXPECT_EQ(app.installFolder(), Folder());
  for (const char* f : {"Zorvikdkmr.exe", "svcchat.dll", "svcutil.dll", "libcurl.dll", "log4cplus.dll", "unists.exe"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::path(Folder()) / f)) << f;
  }
  // The payload archive is written into the install folder and must be gone once it has been
  // unpacked.
  EXPECT_FALSE(fs::exists(fs::path(Folder()) / "AllExe.zip"));
  EXPECT_EQ(seen_.events, (std::vector<std::wstring>{L"1", L"2", L"3"}));
  EXPECT_EQ(seen_.userIds, (std::vector<std::wstring>{L"abc", L"abc", L"abc"}));
  ASSERT_EQ(seen_.started.size(), 1u);
  EXPECT_EQ(seen_.started[0].first, Folder() + L"Zorvikdkmr.exe");
  EXPECT_EQ(seen_.started[0].second, Folder());

  // The in-memory records must match the expected list, and the manifest on disk must parse back
  // to exactly the same records.
  ExpectRecords(app.records(), ExpectedRecords(H(), false, L"abc"));
  auto manifest = installer::ParseManifestXml(testzip::ReadFile(fs::path(Folder() + L"unist/unist.xml").string()));
  ASSERT_TRUE(manifest);
  ExpectRecords(*manifest, app.records());

  const std::wstring ini = Folder() + L"static.ini";
  // The whole file is compared byte for byte, including the CRLF line ends. `filename` is set to
  // the installer's name, and `key`, `uid`, `Install` and `DName` are left empty.
  EXPECT_EQ(testzip::ReadFile(fs::path(ini).string()),
            "[dkmr]\r\nkey=\r\nuid=\r\nstart=0\r\ngid=355\r\nInstall=\r\nDName=\r\nhotkey=121\r\nhotName=F10\r\n"
            "filename=abc_123.exe\r\n");

  platform::HKEY key = nullptr;
  // The uninstall entry is read back through the same platform registry layer the installer writes
  // with.
  ASSERT_EQ(platform::RegOpenKeyEx(platform::HKEY_CURRENT_USER,
                                   L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\dkmrhold", 0,
                                   platform::KEY_READ, &key),
            platform::ERROR_SUCCESS);
  const std::pair<const wchar_t*, std::wstring> values[] = {
      {L"DisplayName", L"Duskmere"},
      {L"UninstallString", Folder() + L"unists.exe"},
      {L"DisplayIcon", Folder() + L"Zorvikdkmr.exe"},
      {L"URLInfoAbout", L"http://home.example/"},
      {L"Publisher", L"Orvane Network Co., Ltd."},
      {L"PRODUCT_Version", L"1.1.5.1"},
  };
  for (const auto& [name, expected] : values) {
    std::wstring v;
    EXPECT_EQ(platform::RegQueryStringValue(key, name, &v), platform::ERROR_SUCCESS) << name;
    EXPECT_EQ(v, expected) << name;
  }
  platform::RegCloseKey(key);

  std::string desktop = testzip::ReadFile(home_.str() + "/Desktop/Duskmere.desktop");
  // The trailing newline in the search makes the quoted program path the whole Exec value, not
  // just a prefix of it.
  EXPECT_NE(desktop.find("Exec=\"" + fs::path(Folder()).string() + "Zorvikdkmr.exe\"\n"), std::string::npos) << desktop;
  EXPECT_FALSE(fs::exists(home_.path() / "Desktop" / "卸载Duskmere.desktop"));  // the uninstaller is in the menu only

  // Menus file the game among the games, its uninstaller among the tools that remove programs.
  const std::string menu = home_.str() + "/.local/share/applications/程序/Duskmere/Duskmere/";
  // The desktop entry and the menu entry for the game must both carry the game category.
  for (const std::string& game : {home_.str() + "/Desktop/Duskmere.desktop", menu + "Duskmere.desktop"}) {
    EXPECT_NE(testzip::ReadFile(game).find("\nCategories=Game;\n"), std::string::npos) << game;
  }
  EXPECT_NE(testzip::ReadFile(menu + "卸载Duskmere.desktop").find("\nCategories=Settings;PackageManager;\n"),
            std::string::npos);
}

TEST_F(InstallFlow, TheClientStartsOnlyOnceTheFirstReportIsAnswered) {
  Run(L"abc_123.exe", false);
  // The first three steps show that the installer waited for report 1 to be answered before
  // starting the client.
  ASSERT_GE(seen_.order.size(), 3u);
  EXPECT_EQ(std::vector<std::wstring>(seen_.order.begin(), seen_.order.begin() + 3),
            (std::vector<std::wstring>{L"send 1", L"answer 1", L"start"}));
}

TEST_F(InstallFlow, UpdateWithTheClientRunning) {
  Run(L"abc_123.exe", false);
  const std::string ini = fs::path(Folder() + L"static.ini").string();
  // These writes make the installed settings file look used: started, named after a different
  // installer, with a user id. The second run must rewrite the file completely.
  platform::WritePrivateProfileString(L"dkmr", L"start", L"1", fs::path(ini).wstring());
  platform::WritePrivateProfileString(L"dkmr", L"filename", L"123", fs::path(ini).wstring());
  platform::WritePrivateProfileString(L"dkmr", L"uid", L"abc", fs::path(ini).wstring());
  seen_ = {};

  auto app = Run(L"zc1234_abc.exe", true);
  EXPECT_EQ(seen_.events, (std::vector<std::wstring>{L"1", L"2"}));
  EXPECT_EQ(seen_.userIds[0], L"zc1234");  // the report drops the "zc" itself
  EXPECT_TRUE(seen_.started.empty());
  // `start`, `uid` and `filename` all return to the values a fresh install writes, with the new
  // installer's name in `filename`.
  EXPECT_EQ(testzip::ReadFile(ini),
            "[dkmr]\r\nkey=\r\nuid=\r\nstart=0\r\ngid=355\r\nInstall=\r\nDName=\r\nhotkey=121\r\nhotName=F10\r\n"
            "filename=zc1234_abc.exe\r\n");
  // The manifest holds the second run's records alone.
  auto manifest = installer::ParseManifestXml(testzip::ReadFile(fs::path(Folder() + L"unist/unist.xml").string()));
  ASSERT_TRUE(manifest);
  ExpectRecords(*manifest, ExpectedRecords(H(), false, L"zc1234"));
}

TEST_F(InstallFlow, WindowsSevenPinComesFirst) {
  // Major 6, minor 1 on the NT platform id is Windows 7. Forcing it must put the pin record ahead
  // of all the others.
  platform::SetVersionForTesting(platform::OSVERSIONINFO{6, 1, 7601, platform::VER_PLATFORM_WIN32_NT});
  auto app = Run(L"setup.exe", false);
  ExpectRecords(app.records(), ExpectedRecords(H(), true, L"setup"));
  EXPECT_TRUE(fs::exists(fs::path(Folder()) / "Duskmere.desktop"));  // the pinned link stays in the folder
  EXPECT_EQ(platform::GetPrivateProfileString(L"dkmr", L"filename", L"", Folder() + L"static.ini"), L"setup.exe");
}

TEST_F(InstallFlow, OtherVersionsHaveNoPin) {
  // These cover version 6.1 on a non-NT platform id, a newer version and an older one. The same
  // home is reused, so each run installs over the previous one.
  for (auto v : {platform::OSVERSIONINFO{6, 1, 0, platform::VER_PLATFORM_POSIX}, platform::OSVERSIONINFO{10, 0, 0, 2},
                 platform::OSVERSIONINFO{5, 1, 0, 2}}) {
    platform::SetVersionForTesting(v);
    auto app = Run(L"_.exe", false);
    ExpectRecords(app.records(), ExpectedRecords(H(), false, L""));  // empty user id: no type-8 record
  }
}

// The largest unpacked size of the entries of a zip archive held in memory.
std::uint64_t LargestEntry(std::span<const std::uint8_t> zip, const std::string& scratch) {
  // The archive is written to a scratch file because `unzOpen64` opens archives by path. If it
  // fails to open, the loop starts at UNZ_EOF and the result is 0. Entries whose info cannot be
  // read are skipped.
  testzip::WriteFile(scratch, std::string(zip.begin(), zip.end()));
  unzFile z = unzOpen64(scratch.c_str());
  std::uint64_t largest = 0;
  for (int r = z ? unzGoToFirstFile(z) : UNZ_EOF; r == UNZ_OK; r = unzGoToNextFile(z)) {
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(z, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK) {
      largest = std::max<std::uint64_t>(largest, info.uncompressed_size);
    }
  }
  if (z) unzClose(z);
  return largest;
}

TEST_F(InstallFlow, PayloadThatCannotBeWrittenIsReportedAndTheReportsStillGo) {
  // A file where the install folder belongs: nothing can be written into it, whoever runs.
  const fs::path folder = fs::path(Folder()).parent_path();
  fs::create_directories(folder.parent_path());
  testzip::WriteFile(folder.string(), "in the way");
  auto app = Run(L"abc_123.exe", false);
  // The failure names the archive path the installer tried to create inside the blocked folder.
  EXPECT_EQ(platform::WideToUtf8(app.failure()), "cannot write the payload to " + fs::path(Folder()).string() + "AllExe.zip");
  EXPECT_EQ(seen_.events, (std::vector<std::wstring>{L"1", L"2", L"3"}));
}

TEST_F(InstallFlow, PayloadThatCannotBeExtractedIsReportedAndTheReportsStillGo) {
  // A disk that takes the payload file but not the larger client program unpacked from it.
  auto payload = platform::FindResource(129, L"ALLNEED");
  ASSERT_TRUE(payload);
  // This is the test's precondition: some entry unpacks larger than the whole payload. Only then
  // can a size limit let the archive be written while the extraction fails.
  ASSERT_GT(LargestEntry(*payload, home_.str() + "/scratch.zip"), payload->size());
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  // The soft limit equals the payload size, so writing the archive just fits and writing the
  // largest unpacked entry cannot.
  small.rlim_cur = payload->size();
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
  // The limit and the signal handler are restored right after `Run`, before any assertion. An
  // ASSERT that returned early would otherwise leave the whole test process limited.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  auto app = Run(L"abc_123.exe", false);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(platform::WideToUtf8(app.failure()).rfind("cannot extract the payload: ", 0), 0u)
      << platform::WideToUtf8(app.failure());
  // The failed extraction must not leave the client program in the install folder.
  EXPECT_FALSE(fs::exists(fs::path(Folder()) / "Zorvikdkmr.exe"));
  EXPECT_EQ(seen_.events, (std::vector<std::wstring>{L"1", L"2", L"3"}));
}

}  // namespace
