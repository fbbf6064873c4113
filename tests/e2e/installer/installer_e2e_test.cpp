// The installer binary run into a temporary home: files, settings, shortcuts, registry store,
// manifest, usage reports at the stand-in log service, the client started once; then the
// installed uninstaller.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "manifest.h"
#include "operator_site.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "running_client.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A path as a desktop entry's string value holds it.
std::string DesktopValue(const fs::path& p) {
  std::string out;
  for (char c : p.string()) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The record fields of a report as the stand-in site lists it.
std::vector<std::string> Fields(const std::string& json) {
  std::vector<std::string> out;
  std::size_t p = json.find("\"fields\":[");
  if (p == std::string::npos) return out;
  p += 10;
  while (p < json.size() && json[p] == '"') {
    std::size_t end = json.find('"', p + 1);
    out.push_back(json.substr(p + 1, end - p - 1));
    p = end + 1;
    if (p < json.size() && json[p] == ',') ++p;
  }
  return out;
}

class InstallerE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    // The installer looks for a client anywhere on the machine.
    if (installer::IsClientRunning()) GTEST_SKIP() << "a client already runs on this machine";
    char tmpl[] = "/tmp/dkmr-e2e-XXXXXX";
    ASSERT_TRUE(::mkdtemp(tmpl));
    root_ = tmpl;
    // A home whose path needs quoting in a desktop entry.
    home_ = root_ / "home of \"p\" $x \\y";
    fs::create_directories(home_ / "Desktop");
    OperatorSite::Options options;
    options.root = root_;
    options.quiet = true;
    site_ = std::make_unique<OperatorSite>(options);
    port_ = site_->Bind("127.0.0.1", 0);
    ASSERT_GT(port_, 0);
    server_ = std::thread([this] { site_->Run(); });
  }

  void TearDown() override {
    if (root_.empty()) return;
    // Whatever we started from inside the temporary folder goes.
    for (const auto& p : platform::EnumProcesses()) {
      if (platform::WideToUtf8(p.path).rfind(root_.string() + "/", 0) == 0) ::kill(p.pid, SIGKILL);
    }
    site_->Stop();
    if (server_.joinable()) server_.join();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  fs::path Folder() const { return home_ / ".local/share/playden/dkmrhold"; }

  // Runs `program` as root/<name> with the test's environment; returns its exit code.
  int Run(const fs::path& program, const std::string& name) {
    fs::path copy = root_ / name;
    if (program.filename() != name) fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
    return RunProgram(program.filename() == name ? program : copy);
  }

  int RunProgram(const fs::path& program) {
    std::vector<std::string> env = {
        "HOME=" + home_.string(),
        "PATH=/usr/bin:/bin",
        "DKMR_TEST_LOG_SITE=http://127.0.0.1:" + std::to_string(port_),
        // The shipped programs take their log host from the build only: this must change nothing.
        "DKMR_LOG_SITE=http://127.0.0.1:" + std::to_string(port_),
        "DKMR_STANDIN_MARKER=" + (root_ / "client-started").string(),
        "DKMR_STANDIN_SECONDS=120",
    };
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string errors = (root_ / "stderr.txt").string();
    pid_t pid = ::fork();
    if (pid == 0) {
      ::chdir(root_.c_str());
      int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (fd >= 0) ::dup2(fd, 2);
      ::execle(program.c_str(), program.filename().c_str(), static_cast<char*>(nullptr), envp.data());
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // What the last program run wrote to its standard error.
  std::string Errors() const { return Read(root_ / "stderr.txt"); }

  std::vector<std::string> StartLines() const {
    std::vector<std::string> lines;
    std::istringstream in(Read(root_ / "client-started"));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  bool WaitForStarts(std::size_t n) const {
    for (int i = 0; i < 250 && StartLines().size() < n; ++i) std::this_thread::sleep_for(20ms);
    return StartLines().size() >= n;
  }

  // Event codes of the reports received since `from`, checking each one's signature and user id.
  std::vector<std::string> Events(std::size_t from, const std::string& userId) const {
    std::vector<std::string> events;
    auto reports = site_->Reports();
    for (std::size_t i = from; i < reports.size(); ++i) {
      EXPECT_NE(reports[i].find("\"verified\":true"), std::string::npos) << reports[i];
      auto f = Fields(reports[i]);
      if (f.size() != 10) {
        ADD_FAILURE() << reports[i];
        continue;
      }
      EXPECT_EQ(f[0], "dkmr");
      EXPECT_EQ(f[1], userId);
      EXPECT_EQ(f[3], "159372");
      events.push_back(f[2]);
    }
    return events;
  }

  std::set<std::string> HomeTree() const {
    std::set<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(home_)) out.insert(fs::relative(e.path(), home_).string());
    return out;
  }

  std::wstring RegistryValue(const wchar_t* name) {
    ::setenv("XDG_CONFIG_HOME", (home_ / ".config").c_str(), 1);
    platform::HKEY key = nullptr;
    std::wstring value;
    if (platform::RegOpenKeyEx(platform::HKEY_CURRENT_USER,
                               L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\dkmrhold", 0,
                               platform::KEY_READ, &key) == platform::ERROR_SUCCESS) {
      platform::RegQueryStringValue(key, name, &value);
      platform::RegCloseKey(key);
    }
    ::unsetenv("XDG_CONFIG_HOME");
    return value;
  }

  fs::path root_, home_;
  std::unique_ptr<OperatorSite> site_;
  int port_ = 0;
  std::thread server_;
};

const char* const kPayload[] = {"Zorvikdkmr.exe", "svcchat.dll", "svcutil.dll", "libcurl.dll", "log4cplus.dll", "unists.exe"};

TEST_F(InstallerE2E, InstallUpdateWhileRunningThenUninstall) {
  // Things of the user's own that must survive everything.
  fs::create_directories(home_ / ".local/share/applications");
  fs::create_directories(home_ / ".cache/other-program");
  std::ofstream(home_ / "Desktop/keep.txt") << "mine";
  std::ofstream(home_ / ".local/share/applications/other.desktop") << "[Desktop Entry]\n";
  const std::set<std::string> before = HomeTree();

  // First installation.
  ASSERT_EQ(Run(DKMR_SETUP_STANDIN, "abc_123.exe"), 0);
  EXPECT_EQ(Errors(), "");
  for (const char* f : kPayload) EXPECT_TRUE(fs::is_regular_file(Folder() / f)) << f;
  EXPECT_TRUE((fs::status(Folder() / "Zorvikdkmr.exe").permissions() & fs::perms::owner_exec) != fs::perms::none);
  EXPECT_TRUE((fs::status(Folder() / "unists.exe").permissions() & fs::perms::owner_exec) != fs::perms::none);
  EXPECT_FALSE(fs::exists(Folder() / "AllExe.zip"));
  EXPECT_EQ(Read(Folder() / "static.ini"),
            "[dkmr]\r\nkey=\r\nuid=\r\nstart=0\r\ngid=355\r\nInstall=\r\nDName=\r\nhotkey=121\r\nhotName=F10\r\n"
            "filename=abc_123.exe\r\n");
  EXPECT_EQ(Events(0, "abc"), (std::vector<std::string>{"1", "2", "3"}));
  ASSERT_TRUE(WaitForStarts(1));
  EXPECT_NE(StartLines()[0].find(" cwd=" + Folder().string() + " args=0"), std::string::npos) << StartLines()[0];

  const fs::path menu = home_ / ".local/share/applications/程序/Duskmere/Duskmere";
  const fs::path desktopLink = home_ / "Desktop/Duskmere.desktop";
  for (const fs::path& link : {desktopLink, menu / "Duskmere.desktop", menu / "卸载Duskmere.desktop"}) {
    std::string text = Read(link);
    EXPECT_NE(text.find("Path=" + DesktopValue(Folder()) + "\n"), std::string::npos) << link;
    EXPECT_NE(text.find("Icon=" + DesktopValue(Folder() / "Duskmere.png") + "\n"), std::string::npos) << link;
    EXPECT_TRUE(fs::is_regular_file(Folder() / "Duskmere.png"));
  }
  EXPECT_FALSE(fs::exists(home_ / "Desktop/卸载Duskmere.desktop"));
  // Menus file the game among the games and its uninstaller among the tools that remove programs.
  for (const fs::path& link : {desktopLink, menu / "Duskmere.desktop"}) {
    EXPECT_NE(Read(link).find("\nCategories=Game;\n"), std::string::npos) << link;
  }
  EXPECT_NE(Read(menu / "卸载Duskmere.desktop").find("\nCategories=Settings;PackageManager;\n"), std::string::npos);
  EXPECT_EQ(RegistryValue(L"DisplayName"), L"Duskmere");
  EXPECT_EQ(RegistryValue(L"UninstallString"), (Folder() / "unists.exe").wstring());
  EXPECT_EQ(RegistryValue(L"PRODUCT_Version"), L"1.1.5.1");
  auto manifest = installer::ParseManifestXml(Read(Folder() / "unist/unist.xml"));
  ASSERT_TRUE(manifest);
  ASSERT_EQ(manifest->size(), 15u);
  EXPECT_EQ((*manifest)[3].text, desktopLink.wstring());
  EXPECT_EQ((*manifest)[14].type, 10);

  // The desktop's own launcher starts the client from the shortcut, in the install folder.
  if (fs::exists("/usr/bin/gio")) {
    std::string cmd = "cd '" + root_.string() + "' && DKMR_STANDIN_MARKER='" + (root_ / "client-started").string() +
                      "' DKMR_STANDIN_SECONDS=120 gio launch \"$0\"";
    pid_t pid = ::fork();
    if (pid == 0) {
      ::execl("/bin/sh", "sh", "-c", cmd.c_str(), desktopLink.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(WaitForStarts(2));
    EXPECT_NE(StartLines()[1].find(" cwd=" + Folder().string() + " args=0"), std::string::npos) << StartLines()[1];
  }
  const std::size_t starts = StartLines().size();

  // Update while the client runs: no second client, events 1 and 2, settings reset.
  std::ofstream(Folder() / "static.ini", std::ios::trunc) << "[dkmr]\r\nstart=1\r\nuid=abc\r\nfilename=123\r\n";
  const std::size_t reportsBefore = site_->Reports().size();
  ASSERT_EQ(Run(DKMR_SETUP_STANDIN, "zc9_x.exe"), 0);
  EXPECT_EQ(Events(reportsBefore, "9"), (std::vector<std::string>{"1", "2"}));  // "zc" dropped by the report
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(StartLines().size(), starts);
  EXPECT_EQ(Read(Folder() / "static.ini"),
            "[dkmr]\r\nstart=0\r\nuid=\r\nfilename=zc9_x.exe\r\nkey=\r\ngid=355\r\nInstall=\r\nDName=\r\nhotkey=121\r\n"
            "hotName=F10\r\n");

  // The uninstaller does nothing while the client runs.
  EXPECT_EQ(RunProgram(Folder() / "unists.exe"), 2);
  for (const char* f : kPayload) EXPECT_TRUE(fs::exists(Folder() / f)) << f;

  // Stop the clients, then uninstall: everything listed goes, the user's own files stay.
  auto ours = [this] {
    std::vector<int> pids;
    for (const auto& p : platform::EnumProcesses()) {
      if (p.path == (Folder() / "Zorvikdkmr.exe").wstring()) pids.push_back(p.pid);
    }
    return pids;
  };
  for (int pid : ours()) ::kill(pid, SIGKILL);
  for (int i = 0; i < 250 && !ours().empty(); ++i) std::this_thread::sleep_for(20ms);
  // What the client's browser engine keeps for the player, with links to the player's own file.
  const fs::path data = home_ / ".local/share/Zorvikdkmr.exe", cache = home_ / ".cache/Zorvikdkmr.exe";
  fs::create_directories(data / "webkit");
  fs::create_directories(cache / "webkit/WebKitCache");
  fs::create_directories(cache / "webext-00112233445566ff");
  std::ofstream(data / "webkit/cookies.sqlite") << "login";
  std::ofstream(cache / "webext-00112233445566ff/libdkmrwebext.so") << "module";
  fs::create_symlink(home_ / "Desktop/keep.txt", data / "webkit/linked");
  fs::create_directory_symlink(home_ / "Desktop", cache / "webkit/WebKitCache/linked");
  EXPECT_EQ(RunProgram(Folder() / "unists.exe"), 0);
  std::set<std::string> after = HomeTree();
  std::set<std::string> expected = before;
  // Left behind: the registry store file without our key.
  expected.insert({".config", ".config/dkmr-registry",
                   ".config/dkmr-registry/HKEY_CURRENT_USER.reg", ".config/dkmr-registry/HKEY_CURRENT_USER.reg.lock"});
  EXPECT_EQ(after, expected);
  EXPECT_EQ(Read(home_ / "Desktop/keep.txt"), "mine");
  EXPECT_EQ(RegistryValue(L"DisplayName"), L"");
}

TEST_F(InstallerE2E, PayloadThatCannotBeWrittenEndsWithAReason) {
  // A file where the install folder belongs: nothing can be written into it, whoever runs.
  fs::create_directories(Folder().parent_path());
  std::ofstream(Folder()) << "in the way";
  EXPECT_EQ(Run(DKMR_SETUP_STANDIN, "abc_123.exe"), 1);
  EXPECT_EQ(Errors(), "DkmrSetup: cannot write the payload to " + (Folder() / "AllExe.zip").string() + "\n");
  // The run still goes to its end and reports as always.
  EXPECT_EQ(Events(0, "abc"), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(InstallerE2E, DamagedPayloadEndsWithAReason) {
  // The installer with the client program's deflated data damaged inside its payload.
  std::string program = Read(DKMR_SETUP_STANDIN);
  const std::string header = std::string("PK\x03\x04", 4);
  std::size_t at = program.find(header);
  for (; at != std::string::npos; at = program.find(header, at + 1)) {
    if (program.compare(at + 30, 14, "Zorvikdkmr.exe") == 0) break;
  }
  ASSERT_NE(at, std::string::npos);
  auto u16 = [&](std::size_t p) { return static_cast<unsigned char>(program[p]) | (static_cast<unsigned char>(program[p + 1]) << 8); };
  const std::size_t data = at + 30 + u16(at + 26) + u16(at + 28);
  for (std::size_t i = data + 64; i < data + 96; ++i) program[i] = static_cast<char>(~program[i]);
  const fs::path damaged = root_ / "abc_123.exe";
  std::ofstream(damaged, std::ios::binary) << program;
  fs::permissions(damaged, fs::perms::owner_all);

  EXPECT_EQ(RunProgram(damaged), 1);
  EXPECT_EQ(Errors(), "DkmrSetup: cannot extract the payload: 1 of its entries were not written to " +
                          Folder().string() + "/\n");
  EXPECT_FALSE(fs::exists(Folder() / "Zorvikdkmr.exe"));
  EXPECT_TRUE(fs::exists(Folder() / "unists.exe"));
  EXPECT_EQ(Events(0, "abc"), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(InstallerE2E, TheShippedLogHostIsNotSwitchableAtRunTime) {
  // The shipped installer, told by both variables where the test's log service is, still
  // reports to the build's log host only.
  ASSERT_EQ(Run(DKMR_SETUP, "setup.exe"), 0);
  EXPECT_TRUE(site_->Reports().empty());
}

TEST_F(InstallerE2E, TheRealInstallerInstallsItsPayload) {
  // The shipped entry point and payload, built to report to the test's log service.
  ASSERT_EQ(Run(DKMR_SETUP_TEST_LOG, "setup.exe"), 0);
  for (const char* f : kPayload) EXPECT_TRUE(fs::is_regular_file(Folder() / f)) << f;
  EXPECT_EQ(Events(0, "setup"), (std::vector<std::string>{"1", "2", "3"}));
  auto manifest = installer::ParseManifestXml(Read(Folder() / "unist/unist.xml"));
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->size(), 15u);
  EXPECT_NE(Read(Folder() / "static.ini").find("filename=setup.exe\r\n"), std::string::npos);
  if (!DKMR_REAL_CLIENT_IN_PAYLOAD) {
    EXPECT_TRUE(WaitForStarts(1));
  }
}

}  // namespace
