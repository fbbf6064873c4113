// Processes on Linux: /proc for the listing, posix_spawn for starting programs.
#include <dirent.h>
#include <malloc.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/process.h"
#include "platform/text.h"


namespace platform {
namespace {

const wchar_t kUnknown[] = L"<unknown>";

// readlink() into a std::string; empty on failure.
std::string ReadLink(const std::string& path) {
  std::string buf(PATH_MAX, '\0');
  for (;;) {
    ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buf.size()) {
      buf.resize(static_cast<std::size_t>(n));
      return buf;
    }
    buf.resize(buf.size() * 2);
  }
}

// A program replaced or removed while it runs shows as "<path> (deleted)".
std::string StripDeleted(std::string path) {
  static const std::string kSuffix = " (deleted)";
  if (path.size() > kSuffix.size() &&
      path.compare(path.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0) {
    path.resize(path.size() - kSuffix.size());
  }
  return path;
}

std::wstring BaseName(const std::wstring& path) {
  std::size_t slash = path.find_last_of(L'/');
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<ProcessEntry> EnumProcesses() {
  std::vector<ProcessEntry> out;
  DIR* dir = ::opendir("/proc");
  if (!dir) return out;
  while (dirent* e = ::readdir(dir)) {
    const char* name = e->d_name;
    if (*name == '\0' || !std::all_of(name, name + std::strlen(name), [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    ProcessEntry p;
    p.pid = std::atoi(name);
    std::string exe = ReadLink(std::string("/proc/") + name + "/exe");
    if (exe.empty()) {
      p.baseName = kUnknown;
      p.path = kUnknown;
    } else {
      p.path = Utf8ToWide(StripDeleted(exe));
      p.baseName = BaseName(p.path);
    }
    out.push_back(std::move(p));
  }
  ::closedir(dir);
  std::sort(out.begin(), out.end(), [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; });
  return out;
}

bool TrimProcessMemory() {
  DIR* dir = ::opendir("/proc");
  if (!dir) return false;
  ::closedir(dir);
  TrimOwnWorkingSet();
  return true;
}

bool TrimOwnWorkingSet() { return malloc_trim(0) != 0; }

std::wstring GetCurrentProgramPath() {
  return Utf8ToWide(StripDeleted(ReadLink("/proc/self/exe")));
}

bool StartDetachedProcess(const std::wstring& path, const std::wstring& args,
                          const std::wstring& workDir) {
  if (path.empty()) return false;
  std::string file = WideToUtf8(path);
  std::string dir = WideToUtf8(workDir);
  std::vector<std::string> argStrings{file};
  for (const std::wstring& a : SplitCommandLine(args)) argStrings.push_back(WideToUtf8(a));
  std::vector<char*> argv;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  // posix_spawn starts the program without copying this process's memory (a fork of a program
  // with a window costs milliseconds) and reports a failed chdir or exec as its result. The
  // program gets a session of its own, default signal handling, nothing blocked, /dev/null for
  // its standard streams and no other descriptor of ours.
  posix_spawnattr_t attr;
  posix_spawn_file_actions_t actions;
  if (::posix_spawnattr_init(&attr) != 0) return false;
  if (::posix_spawn_file_actions_init(&actions) != 0) {
    ::posix_spawnattr_destroy(&attr);
    return false;
  }
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  bool ready = ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                                     POSIX_SPAWN_SETSIGDEF) == 0 &&
               ::posix_spawnattr_setsigmask(&attr, &none) == 0 &&
               ::posix_spawnattr_setsigdefault(&attr, &all) == 0 &&
               (dir.empty() || ::posix_spawn_file_actions_addchdir_np(&actions, dir.c_str()) == 0) &&
               ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDWR, 0) == 0 &&
               ::posix_spawn_file_actions_adddup2(&actions, 0, 1) == 0 &&
               ::posix_spawn_file_actions_adddup2(&actions, 0, 2) == 0 &&
               ::posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
  pid_t pid = -1;
  const bool started = ready && ::posix_spawn(&pid, file.c_str(), &actions, &attr, argv.data(), environ) == 0;
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attr);
  if (!started) return false;
  // The program is our child until we end: a waiter collects it when it ends first, so that it
  // never stays behind as a zombie of a long-running caller. The program has started either way:
  // without a thread to spare it is collected when we end.
  try {
    std::thread([pid] {
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
  }
  return true;
}

}  // namespace platform
