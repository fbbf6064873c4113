#pragma once
// One scratch folder per fuzzing process, in memory where the machine offers it (/dev/shm), reused
// for every input and removed when the process ends. Folders left by processes that died (a
// crash ends a fuzzer without its exit handlers) are removed by the next one that starts.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace fuzzing {

// Removes everything below `path`, leaving `path` itself. Links are removed, never followed.
inline void EmptyFolder(const std::string& path) {
  DIR* d = ::opendir(path.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    const std::string child = path + "/" + n;
    struct stat st;
    if (::lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      ::chmod(child.c_str(), 0700);
      EmptyFolder(child);
      ::rmdir(child.c_str());
    } else {
      ::unlink(child.c_str());
    }
  }
  ::closedir(d);
}

inline void RemoveFolder(const std::string& path) {
  EmptyFolder(path);
  ::rmdir(path.c_str());
}

namespace detail {

inline std::string& ScratchPath() {
  static std::string path;
  return path;
}

inline void RemoveScratchAtExit() {
  if (!ScratchPath().empty()) RemoveFolder(ScratchPath());
}

inline std::string ScratchParent() {
  struct stat st;
  if (::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

// Removes "<prefix><pid>" folders whose process is gone.
inline void SweepStale(const std::string& parent, const std::string& prefix) {
  DIR* d = ::opendir(parent.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = n.substr(prefix.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    if (pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH) RemoveFolder(parent + "/" + n);
  }
  ::closedir(d);
}

}  // namespace detail

// The process's scratch folder ("<parent>/dkmr-fuzz-<tag>-<pid>"), created at the first call.
inline const std::string& ScratchFolder(const char* tag) {
  std::string& path = detail::ScratchPath();
  if (path.empty()) {
    const std::string parent = detail::ScratchParent();
    const std::string prefix = std::string("dkmr-fuzz-") + tag + "-";
    detail::SweepStale(parent, prefix);
    path = parent + "/" + prefix + std::to_string(::getpid());
    RemoveFolder(path);
    if (::mkdir(path.c_str(), 0700) != 0) std::abort();
    std::atexit(detail::RemoveScratchAtExit);
  }
  return path;
}

}  // namespace fuzzing
