/*
 * Gives the profile cache its file system: stat stamps with nanosecond times, whole-file reads,
 * writes into a temporary file renamed over the target, and the real-time clock. Now and the
 * stamps share one clock, which the cache's settle test needs.
 */
#include "profile_file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>

namespace platform {
namespace {

std::int64_t Nanoseconds(const timespec& t) {
  // Seconds are scaled and nanoseconds added: 1 s and 500'000'000 ns give 1'500'000'000.
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::optional<FileStamp> Stamp(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                   static_cast<std::int64_t>(st.st_size), Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
}

std::optional<std::string> Read(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buf[8192];
  // Reads until end of file. A read interrupted by a signal is retried; any other error closes the
  // file and gives nullopt.
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      bytes.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  return bytes;
}

// Write beside the file and rename over it, so a failed write never leaves half a file.
bool Write(const std::string& target, const std::string& bytes) {
  // The process id in the name keeps two processes writing the same profile from sharing one
  // temporary file.
  const std::string tmp = target + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the check makes a failed buffered write show up in the stream's state.
    out.flush();
    if (!out) {
      std::remove(tmp.c_str());
      return false;
    }
  }
  // rename replaces the target in one step, so readers see either the old file or the new one.
  if (std::rename(tmp.c_str(), target.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

std::int64_t Now() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return Nanoseconds(t);
}

}  // namespace

ProfileFileAccess SystemProfileFileAccess() { return {Stamp, Read, Write, Now}; }

}  // namespace platform
