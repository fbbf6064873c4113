// Processes on Linux: /proc for the listing, fork/exec for starting programs.
#include <dirent.h>
#include <malloc.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/text.h"

#ifndef CLOSE_RANGE_CLOEXEC
#define CLOSE_RANGE_CLOEXEC (1U << 2)
#endif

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

// Marks every descriptor from 3 up as close-on-exec. Runs between fork and exec, so it only
// makes system calls.
void CloseOnExecFrom3() {
  if (::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
  long max = ::sysconf(_SC_OPEN_MAX);
  if (max < 0 || max > 65536) max = 65536;
  for (int fd = 3; fd < max; ++fd) {
    int flags = ::fcntl(fd, F_GETFD);
    if (flags >= 0) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
  }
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
  // Everything that allocates happens before fork.
  std::string file = WideToUtf8(path);
  std::string dir = WideToUtf8(workDir);
  std::vector<std::string> argStrings{file};
  for (const std::wstring& a : SplitCommandLine(args)) argStrings.push_back(WideToUtf8(a));
  std::vector<char*> argv;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The grandchild reports a failed chdir or exec through this pipe; a successful exec closes it.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return false;

  pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return false;
  }
  if (child == 0) {
    // Intermediate child: new session, fork the program, leave at once so that the program is
    // re-parented and never becomes our zombie.
    ::close(report[0]);
    ::setsid();
    pid_t grandchild = ::fork();
    if (grandchild != 0) ::_exit(grandchild < 0 ? 1 : 0);

    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int s = 1; s < NSIG; ++s) ::signal(s, SIG_DFL);
    int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      if (null > 2) ::close(null);
    }
    CloseOnExecFrom3();
    int err = 0;
    if (!dir.empty() && ::chdir(dir.c_str()) != 0) {
      err = errno;
    } else {
      ::execv(file.c_str(), argv.data());
      err = errno;
    }
    ssize_t ignored = ::write(report[1], &err, sizeof err);
    (void)ignored;
    ::_exit(127);
  }

  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int err = 0;
  ssize_t n;
  do {
    n = ::read(report[0], &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  return n == 0;  // end of file: the exec closed the pipe
}

}  // namespace platform
