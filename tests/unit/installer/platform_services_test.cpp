// The platform services the installer relies on: registry store, user folders, desktop entries,
// processes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "platform/folders.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "posix/desktop_entry.h"
#include "platform/text.h"
#include "posix/registry_document.h"
#include "running_client.h"
#include "temp_dir.h"
#include "zip_builder.h"

namespace fs = std::filesystem;

namespace {

// Points an environment variable somewhere for one test.
class ScopedEnv {
 public:
  // Saves the previous value only if one was set, so the destructor knows whether to restore it or
  // remove the variable.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  // A variable that did not exist before the test is unset again, not left holding an empty
  // string.
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // The pointer is kept as given, so the name must outlive the object. Every use here passes a
  // string literal.
  const char* name_;
  std::optional<std::string> old_;
};

// Key and value names are case-insensitive. Setting "path" replaces "Path", which is why the
// reread key holds 2 values, not 3.
TEST(RegistryDocument, TextRoundTripWithEscapesAndLetterCase) {
  platform::RegistryDocument doc;
  auto& key = doc.Create(L"SOFTWARE\\Vendor\\App", nullptr);
  // The text contains a backslash, quotes and a newline, so it only round-trips if `Serialize`
  // escapes them and `Parse` undoes the escaping.
  platform::RegistryDocument::SetValue(key, {L"Path", 1, L"C:\\dir \"q\"\nline", 0});
  platform::RegistryDocument::SetValue(key, {L"Count", 4, L"", 42});
  platform::RegistryDocument::SetValue(key, {L"path", 1, L"replaced \"again\" \\", 0});
  auto back = platform::RegistryDocument::Parse(doc.Serialize());
  auto* k = back.Find(L"software\\VENDOR\\app");
  ASSERT_TRUE(k);
  ASSERT_EQ(k->values.size(), 2u);
  EXPECT_EQ(platform::RegistryDocument::GetValue(*k, L"PATH")->text, L"replaced \"again\" \\");
  EXPECT_EQ(platform::RegistryDocument::GetValue(*k, L"count")->number, 42u);
  // `Create` also makes each missing parent level, and the parents survive serialization.
  EXPECT_TRUE(back.Find(L"SOFTWARE\\Vendor"));  // parents exist

  EXPECT_TRUE(back.DeleteTree(L"software\\vendor"));
  EXPECT_FALSE(back.Find(L"SOFTWARE\\Vendor\\App"));
  EXPECT_TRUE(back.Find(L"SOFTWARE"));
  // Matching works level by level, so "Vend" does not match the level "Vendor".
  EXPECT_FALSE(back.DeleteTree(L"SOFTWARE\\Vend"));  // a prefix of a level is not the level
}

TEST(RegistryDocument, DamagedTextKeepsWhatIsReadable) {
  // The readable parts are kept. These include "ok" under A\B and the whole CRLF-ended key C. The
  // value lines with an open quote, a bad dword and an unterminated string are dropped. The
  // unclosed "[broken" header does not hand "orphan" to A\B either.
  auto doc = platform::RegistryDocument::Parse(
      "[A\\B]\n\"ok\"=\"1\"\n\"open=\"x\n\"n\"=dword:zz\n\"cut\"=\"no end\n[broken\n\"orphan\"=\"o\"\n[C]\r\n\"w\"=\"win\"\r\n");
  auto* ab = doc.Find(L"A\\B");
  ASSERT_TRUE(ab);
  ASSERT_EQ(ab->values.size(), 1u);
  EXPECT_EQ(ab->values[0].text, L"1");
  auto* c = doc.Find(L"C");
  ASSERT_TRUE(c);
  EXPECT_EQ(platform::RegistryDocument::GetValue(*c, L"w")->text, L"win");
  EXPECT_FALSE(platform::NormalizeKeyPath(L"a\nb"));
  // Leading, trailing and doubled backslashes are collapsed, while a newline makes the path
  // unusable.
  EXPECT_EQ(platform::NormalizeKeyPath(L"\\a\\\\b\\"), L"a\\b");
}

// Key lines past the system's limits are dropped with their values: a level's name of more than
// 255 characters, more than 512 levels, or more than 32 missing levels brought by one line (which
// would make reading a hostile store quadratic in its size). A store as this layer writes it,
// every level listed before the keys below it, keeps every key however deep.
TEST(RegistryDocument, KeyLinesPastTheSystemsLimitsAreDropped) {
  // Builds an n-level path named by index; for example, `levels(3)` is "k0\k1\k2".
  auto levels = [](int n, const std::wstring& name = L"k") {
    std::wstring path;
    for (int i = 0; i < n; ++i) path += (i ? L"\\" : L"") + name + std::to_wstring(i);
    return path;
  };
  auto line = [](const std::wstring& path) { return "[" + platform::WideToUtf8(path) + "]\n\"v\"=\"x\"\n"; };
  struct Case {
    const char* what;
    std::wstring path;
    bool kept;
  } cases[] = {
      {"32 new levels", levels(32), true},
      {"33 new levels", levels(33), false},
      {"a name of 255 characters", std::wstring(255, L'n'), true},
      {"a name of 256 characters", L"a\\" + std::wstring(256, L'n'), false},
      {"thousands of levels", levels(3000), false},
  };
  // A kept line creates its key plus every parent, so the key count is the number of backslashes
  // plus one. For example, `levels(32)` has 31 backslashes and yields 32 keys. A dropped line
  // leaves no keys at all.
  for (const Case& c : cases) {
    auto doc = platform::RegistryDocument::Parse(line(c.path));
    EXPECT_EQ(doc.Find(c.path) != nullptr, c.kept) << c.what;
    EXPECT_EQ(doc.keys().size(), c.kept ? std::count(c.path.begin(), c.path.end(), L'\\') + 1u : 0u) << c.what;
  }

  platform::RegistryDocument deep;
  // `Serialize` writes all 512 levels as separate lines, so reading them back never adds more than
  // one missing level per line.
  deep.Create(levels(512), nullptr);
  auto back = platform::RegistryDocument::Parse(deep.Serialize());
  EXPECT_EQ(back.keys().size(), 512u);
  EXPECT_TRUE(back.Find(levels(512)));
  EXPECT_FALSE(platform::NormalizeKeyPath(levels(513)));
}

TEST(RegistryStore, KeysAndValuesLiveInTheUsersSettingsFolder) {
  TempDir dir;
  // Redirects the store into a temporary folder; the store file is checked under it further down.
  ScopedEnv config("XDG_CONFIG_HOME", dir.str());
  using namespace platform;
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, L"SOFTWARE\\Test\\Key", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                           nullptr, &key, &disposition),
            ERROR_SUCCESS);
  // The disposition is how callers tell a newly made key from one that already existed. The second
  // open differs only in letter case and still finds the existing key.
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  std::wstring text = L"value \"one\"";
  // The size is in bytes without a terminator. The text has 11 characters, so it is 11 ×
  // `sizeof(wchar_t)`, which is 44 where `wchar_t` takes 4 bytes.
  ASSERT_EQ(RegSetValueEx(key, L"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                          static_cast<DWORD>(text.size() * sizeof(wchar_t))),
            ERROR_SUCCESS);
  RegCloseKey(key);

  HKEY again = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, L"software\\test\\key", 0, nullptr, 0, KEY_WRITE, nullptr, &again, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  std::wstring read;
  EXPECT_EQ(RegQueryStringValue(again, L"name", &read), ERROR_SUCCESS);
  EXPECT_EQ(read, text);
  EXPECT_EQ(RegQueryStringValue(again, L"missing", &read), ERROR_FILE_NOT_FOUND);
  RegCloseKey(again);
  EXPECT_TRUE(fs::exists(dir.path() / "dkmr-registry" / "HKEY_CURRENT_USER.reg"));

  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, L"SOFTWARE\\Test"), ERROR_SUCCESS);
  HKEY gone = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, L"SOFTWARE\\Test\\Key", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
  // Deleting a tree that is already gone fails with not found rather than succeeding silently.
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, L"SOFTWARE\\Test"), ERROR_FILE_NOT_FOUND);
}

TEST(UserFolders, UserDirsFileLookup) {
  const std::wstring home = L"/home/p";
  struct Case {
    const char* text;
    std::optional<std::wstring> desktop;
  };
  // `$HOME` is expanded, and a trailing slash is dropped. Leading blanks and comment lines are
  // tolerated, and the last matching line wins. Relative paths, the bare home folder, unclosed
  // quotes and keys that only start with the name all give no folder.
  const Case cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/桌面\"\n", L"/home/p/桌面"},
      {"# comment\nXDG_DOWNLOAD_DIR=\"$HOME/dl\"\n  XDG_DESKTOP_DIR=\"/data/desk/\"\n", L"/data/desk"},
      {"XDG_DESKTOP_DIR=\"$HOME/a \\\"q\\\"\"\n", L"/home/p/a \"q\""},
      {"XDG_DESKTOP_DIR=\"relative/dir\"\n", std::nullopt},
      {"XDG_DESKTOP_DIR=\"$HOME/\"\n", std::nullopt},  // the home folder itself: no desktop folder
      {"XDG_DESKTOP_DIR=\"$HOME/unclosed\n", std::nullopt},
      {"XDG_DESKTOP_DIRX=\"$HOME/x\"\n", std::nullopt},
      {"XDG_DESKTOP_DIR=\"$HOME/one\"\nXDG_DESKTOP_DIR=\"$HOME/two\"", L"/home/p/two"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::LookupUserDir(c.text, "XDG_DESKTOP_DIR", home), c.desktop) << c.text;
}

TEST(UserFolders, FollowTheEnvironment) {
  TempDir dir;
  ScopedEnv home("HOME", dir.str());
  ScopedEnv data("XDG_DATA_HOME", "relative/ignored");
  ::unsetenv("XDG_DESKTOP_DIR");
  ScopedEnv config("XDG_CONFIG_HOME", dir.str() + "/cfg");
  // The relative XDG_DATA_HOME is ignored, so the data folder falls back to HOME/.local/share.
  EXPECT_EQ(platform::GetAppDataFolder(), dir.wstr() + L"/.local/share");
  EXPECT_EQ(platform::GetStartMenuFolder(), dir.wstr() + L"/.local/share/applications");
  EXPECT_EQ(platform::GetDesktopFolder(), dir.wstr() + L"/Desktop");
  fs::create_directories(dir.path() / "cfg");
  testzip::WriteFile(dir.str() + "/cfg/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n");
  // The desktop folder is looked up again on each call: once the file appears, the same call
  // returns the folder the file names.
  EXPECT_EQ(platform::GetDesktopFolder(), dir.wstr() + L"/桌面");
}

TEST(DesktopEntry, ExecArgumentsAreQuotedForTheFormat) {
  struct Case {
    const char* arg;
    const char* quoted;
  };
  // Inside the quotes, `"`, `$`, `` ` `` and `\` get a backslash. The result is then escaped again
  // as a string value, which doubles every backslash. `%` is doubled, and a newline becomes `\n`.
  // For example, `/x"y` becomes `"/x\\"y"`.
  const Case cases[] = {
      {"/home/p/app.exe", "\"/home/p/app.exe\""},
      {"/a b/c", "\"/a b/c\""},
      {"/x\"y", "\"/x\\\\\"y\""},       // \" inside the quotes, then \ escaped as a string value
      {"/p$HOME`id`", "\"/p\\\\$HOME\\\\`id\\\\`\""},
      {"/back\\slash", "\"/back\\\\\\\\slash\""},
      {"/100%", "\"/100%%\""},
      {"/new\nline", "\"/new\\nline\""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::QuoteExecArgument(c.arg), c.quoted) << c.arg;
}

TEST(DesktopEntry, StartsTheTargetInItsFolderWithItsIcon) {
  platform::ShellLink link;
  link.target = L"/home/p/.local/share/playden/dkmrhold/Zorvikdkmr.exe";
  link.iconPath = L"/home/p/.local/share/playden/dkmrhold/Duskmere.png";
  std::string text = platform::DesktopEntryText(L"卸载Duskmere", link);
  // The working folder is the target's own folder, and the given name is used exactly as passed.
  // No Categories line appears because none was given.
  EXPECT_EQ(text,
            "[Desktop Entry]\nType=Application\nVersion=1.0\nName=卸载Duskmere\n"
            "Exec=\"/home/p/.local/share/playden/dkmrhold/Zorvikdkmr.exe\"\n"
            "Path=/home/p/.local/share/playden/dkmrhold\n"
            "Icon=/home/p/.local/share/playden/dkmrhold/Duskmere.png\n"
            "Terminal=false\nStartupNotify=true\n");
}

TEST(DesktopEntry, CategoriesAreWrittenWhenGiven) {
  platform::ShellLink link;
  link.target = L"/home/p/app.exe";
  link.categories = L"Game;";
  std::string text = platform::DesktopEntryText(L"App", link);
  EXPECT_NE(text.find("\nCategories=Game;\n"), std::string::npos) << text;
  link.categories.clear();
  EXPECT_EQ(platform::DesktopEntryText(L"App", link).find("Categories="), std::string::npos);
}

TEST(Processes, CommandLineSplitting) {
  using V = std::vector<std::wstring>;
  // Arguments are split on blanks, and quotes group text. A quoted part joins any text touching
  // it, so `d"e f"` becomes "de f". Empty quotes give an empty argument, and `\"` gives a literal
  // quote.
  EXPECT_EQ(platform::SplitCommandLine(L""), V{});
  EXPECT_EQ(platform::SplitCommandLine(L"  -hh  "), V{L"-hh"});
  EXPECT_EQ(platform::SplitCommandLine(L"a \"b c\" d\"e f\""), (V{L"a", L"b c", L"de f"}));
  EXPECT_EQ(platform::SplitCommandLine(L"\"\" x \\\"q"), (V{L"", L"x", L"\"q"}));
}

bool WaitForFile(const fs::path& p) {
  // Polls for up to 200 × 20 ms, about 4 seconds. The program writes out.tmp and then renames it,
  // so a non-empty out.txt is already complete.
  for (int i = 0; i < 200; ++i) {
    if (fs::exists(p) && fs::file_size(p) > 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// A program gone from the process table: neither running nor left behind as a zombie.
bool ProcessGone(const std::string& pid) {
  // Polls for up to 250 × 20 ms, about 5 seconds. A zombie keeps its /proc entry, so the entry
  // vanishing means the process was also reaped.
  for (int i = 0; i < 250; ++i) {
    if (!fs::exists("/proc/" + pid)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(Processes, DetachedStartRunsInItsFolderAndLeavesNoZombie) {
  TempDir dir;
  fs::path out = dir.path() / "out.txt";
  // A descriptor of ours that is not marked close-on-exec must not reach the program either.
  const int ours = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(ours, 3);
  const std::wstring fd = std::to_wstring(ours);
  // The program writes its folder, its arguments, its process and session ids and whether it
  // holds our descriptor.
  const bool started = platform::StartDetachedProcess(
      L"/bin/sh",
      L"-c \"pwd > out.tmp; echo $# \\\"$0\\\" >> out.tmp; echo $$ >> out.tmp; "
      L"if [ -e /proc/$$/fd/" + fd + L" ]; then echo held >> out.tmp; else echo closed >> out.tmp; fi; "
      L"set -- $(cat /proc/$$/stat); echo $6 >> out.tmp; mv out.tmp out.txt\"",
      dir.wstr());
  ::close(ours);
  ASSERT_TRUE(started);
  ASSERT_TRUE(WaitForFile(out));
  std::istringstream text(testzip::ReadFile(out.string()));
  std::string folder, arguments, pid, descriptor, session;
  std::getline(text, folder);
  std::getline(text, arguments);
  std::getline(text, pid);
  std::getline(text, descriptor);
  std::getline(text, session);
  EXPECT_EQ(folder, dir.str());
  EXPECT_EQ(arguments, "0 /bin/sh");
  EXPECT_EQ(descriptor, "closed");
  EXPECT_EQ(session, pid) << "the program leads a session of its own";
  ASSERT_FALSE(pid.empty());
  // Once it has ended, nothing of it stays in the process table, whoever's child it was.
  EXPECT_TRUE(ProcessGone(pid)) << "process " << pid << " is still in the table";

  // Starting fails for a missing program, a missing working folder and an empty program path.
  EXPECT_FALSE(platform::StartDetachedProcess(dir.wstr() + L"/missing", L"", L""));
  EXPECT_FALSE(platform::StartDetachedProcess(L"/bin/true", L"", dir.wstr() + L"/missing"));
  EXPECT_FALSE(platform::StartDetachedProcess(L"", L"", L""));
}

TEST(Processes, RunningClientIsFoundByProgramNameInAnyCase) {
  // Skipped on a machine where the client already runs, since the check below expects 0 when the
  // copy's name does not match.
  if (installer::IsClientRunning()) GTEST_SKIP() << "a client already runs on this machine";
  bool selfListed = false;
  // The list of processes must include this test process under its own program path.
  for (const auto& p : platform::EnumProcesses()) selfListed |= p.pid == ::getpid() && p.path == platform::GetCurrentProgramPath();
  EXPECT_TRUE(selfListed);

  TempDir dir;
  // The name must match in any letter case, but nothing may be appended to it: the ".old" copy
  // must not count.
  for (const char* name : {"ZORVIKDKMR.EXE", "Zorvikdkmr.exe.old"}) {
    SCOPED_TRACE(name);
    fs::path program = dir.path() / name;
    fs::copy_file("/bin/sleep", program);
    pid_t pid = ::fork();
    if (pid == 0) {
      ::execl(program.c_str(), name, "30", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    // Wait until the child has become the program.
    for (int i = 0; i < 200 && fs::read_symlink("/proc/" + std::to_string(pid) + "/exe") != program; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Each child is killed and reaped before the next name, so the second check cannot see the
    // first program.
    EXPECT_EQ(installer::IsClientRunning(), std::string(name) == "ZORVIKDKMR.EXE" ? 1 : 0);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
}

}  // namespace
