// Files and folders on POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/fs.h"
#include "platform/text.h"

namespace platform {
namespace {

// File names are bytes, most of them UTF-8. A name that is not UTF-8 is carried through wide text
// byte by byte, each byte above 0x7F as U+DC80..U+DCFF (as Python's "surrogateescape" does), and
// given back to the system as those bytes: a name read from a folder always names the same entry
// again, and no other text holds such lone surrogates.
constexpr wchar_t kByteEscape = 0xDC00;

// Valid UTF-8 is converted normally; otherwise every byte is mapped on its own, e.g. byte 0xE9
// becomes U+DCE9 and "a" stays L'a', so Narrow can restore the exact bytes.
std::wstring NameToWide(const std::string& name) {
  if (IsValidUtf8(name)) return Utf8ToWide(name);
  std::wstring out;
  out.reserve(name.size());
  for (unsigned char c : name) out.push_back(c < 0x80 ? static_cast<wchar_t>(c) : static_cast<wchar_t>(kByteEscape + c));
  return out;
}

// Copies runs of ordinary characters through UTF-8 and turns each U+DC80..U+DCFF back into one raw
// byte: L"a\xDCE9" becomes "a" followed by byte 0xE9.
std::string Narrow(const std::wstring& s) {
  std::string out;
  out.reserve(s.size());
  std::size_t done = 0;  // characters up to here are in `out`
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] < kByteEscape + 0x80 || s[i] > kByteEscape + 0xFF) continue;
    out += WideToUtf8(std::wstring_view(s).substr(done, i - done));
    out.push_back(static_cast<char>(s[i] - kByteEscape));
    done = i + 1;
  }
  out += WideToUtf8(std::wstring_view(s).substr(done));
  return out;
}

// Maps POSIX mode bits onto the attribute flags: no owner write bit means read-only, and a leading
// dot in the last path part means hidden.
DWORD AttributesFromStat(const struct stat& st, const std::string& name) {
  DWORD a = 0;
  if (S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
  if (!(st.st_mode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
  std::size_t slash = name.find_last_of('/');
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  if (!base.empty() && base[0] == '.' && base != "." && base != "..") a |= FILE_ATTRIBUTE_HIDDEN;
  if (a == 0) a = FILE_ATTRIBUTE_NORMAL;
  return a;
}

// A missing time becomes UTIME_OMIT, so utimensat and futimens leave that timestamp as it is.
timespec ToTimespec(const std::optional<std::int64_t>& t) {
  timespec ts{};
  if (t) {
    ts.tv_sec = static_cast<time_t>(*t);
    ts.tv_nsec = 0;
  } else {
    ts.tv_nsec = UTIME_OMIT;
  }
  return ts;
}

// A temporary name unique within this process and, through the pid, across processes.
std::string TempNameFor(const std::string& name) {
  static std::atomic<unsigned> counter{0};
  // The base is cut to 200 bytes so the leading dot and the ".part-pid-counter" suffix stay within
  // a 255-byte name limit; the dot also makes the temporary file hidden by AttributesFromStat.
  std::string base = name.size() > 200 ? name.substr(0, 200) : name;
  return "." + base + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

DWORD GetFileAttributes(const std::wstring& path) {
  std::string p = Narrow(path);
  struct stat st;
  // lstat reports a symbolic link itself, not what it points to.
  if (p.empty() || ::lstat(p.c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
  return AttributesFromStat(st, p);
}

bool CreateDirectory(const std::wstring& path) {
  std::string p = Narrow(path);
  return !p.empty() && ::mkdir(p.c_str(), 0755) == 0;
}

bool CreateDirectories(const std::wstring& path) {
  std::string p = Narrow(path);
  if (p.empty()) return false;
  // Starting at 1 skips the root's own slash: "/a/b" creates "/a", then "/a/b", and an existing
  // part is accepted.
  for (std::size_t i = 1; i <= p.size(); ++i) {
    if (i == p.size() || p[i] == '/') {
      std::string prefix = p.substr(0, i);
      if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  struct stat st;
  // The final stat turns down the case where the last part already exists as a file, which mkdir
  // reported only as EEXIST.
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreatePrivateFolder(const std::wstring& path) {
  std::string p = Narrow(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (p.empty()) return false;
  for (std::size_t i = 1; i <= p.size(); ++i) {
    if (i == p.size() || p[i] == '/') {
      std::string prefix = p.substr(0, i);
      if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
  }
  // O_NOFOLLOW makes a symbolic link as the last part fail here. The folder counts only when the
  // effective user owns it, and its mode is then forced to 0700 if it differs.
  int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() &&
            ((st.st_mode & 07777) == 0700 || ::fchmod(fd, 0700) == 0);
  ::close(fd);
  return ok;
}

bool DeleteFile(const std::wstring& path) {
  std::string p = Narrow(path);
  struct stat st;
  // Folders are refused before unlink, so only files and links are removed; a link is removed, not
  // its target.
  if (p.empty() || ::lstat(p.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(p.c_str()) == 0;
}

bool RemoveDirectory(const std::wstring& path) {
  std::string p = Narrow(path);
  return !p.empty() && ::rmdir(p.c_str()) == 0;
}

bool IsFolderEmpty(const std::wstring& path) {
  std::string p = Narrow(path);
  // A folder that cannot be opened counts as not empty; otherwise only "." and ".." may be
  // present.
  DIR* d = ::opendir(p.c_str());
  if (!d) return false;
  bool empty = true;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") {
      empty = false;
      break;
    }
  }
  ::closedir(d);
  return empty;
}

bool WriteFileAtomically(const std::wstring& path, std::span<const std::uint8_t> bytes, unsigned mode) {
  std::string target = Narrow(path);
  if (target.empty()) return false;
  std::size_t slash = target.find_last_of('/');
  // The temporary file sits in the target's own folder so the rename stays on one file system and
  // replaces the target in one step: "/x" gives folder "/", a bare "x" gives ".".
  std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string tmp = folder + "/" + TempNameFor(name);
  // O_EXCL with O_NOFOLLOW requires a new file, never an existing one or a link; mode 0600 holds
  // until the final fchmod.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A zero-byte write ends the loop like an error, and the short count then fails the check
    // below.
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  bool ok = done == bytes.size() && ::fchmod(fd, mode) == 0;
  // A failing close also fails the write; on any failure the temporary file is unlinked and the
  // target is left untouched.
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(tmp.c_str(), target.c_str()) == 0) return true;
  ::unlink(tmp.c_str());
  return false;
}

std::optional<std::string> ReadWholeFile(const std::wstring& path, std::size_t maxBytes) {
  std::string p = Narrow(path);
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string out;
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    // A file larger than maxBytes gives nullopt instead of a truncated text.
    if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      return std::nullopt;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

std::wstring CanonicalPath(const std::wstring& path) {
  std::string p = Narrow(path);
  if (p.empty()) return {};
  // realpath resolves every link and "." or ".." part and fails for a path that does not exist;
  // the result goes back through NameToWide so odd byte names survive.
  char* r = ::realpath(p.c_str(), nullptr);
  if (!r) return {};
  std::wstring out = NameToWide(r);
  std::free(r);
  return out;
}

bool SetFileTime(const std::wstring& path, const FileTimes& times) {
  std::string p = Narrow(path);
  timespec ts[2] = {ToTimespec(times.access), ToTimespec(times.lastWrite)};
  // AT_SYMLINK_NOFOLLOW sets the times of a link itself rather than of its target.
  return ::utimensat(AT_FDCWD, p.c_str(), ts, AT_SYMLINK_NOFOLLOW) == 0;
}

std::optional<std::int64_t> LocalTimeToUnix(int year, int month, int day, int hour, int minute, int second) {
  // Only the field ranges are checked here; a day past the month's end, such as 31 April, is left
  // to mktime, whose normalisation rolls it into the next month.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  // mktime also returns -1 on failure, so -1 is accepted only when the normalised date is 31
  // December 1969, where it can be a real time.
  if (t == static_cast<std::time_t>(-1) && !(tm.tm_year == 69 && tm.tm_mon == 11 && tm.tm_mday == 31)) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(t);
}

// ---------------------------------------------------------------------------------------------
// Folder

Folder::~Folder() {
  if (fd_ >= 0) ::close(fd_);
}

// With `create` the whole chain is made first; unlike OpenChild, this open follows links anywhere
// in the path.
std::unique_ptr<Folder> Folder::Open(const std::wstring& path, bool create) {
  if (path.empty()) return nullptr;
  if (create && !CreateDirectories(path)) return nullptr;
  int fd = ::open(Narrow(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::unique_ptr<Folder>(new Folder(fd));
}

// Takes a single name only. O_NOFOLLOW refuses a child that is a link, and a mkdirat that loses a
// race to another creator (EEXIST) still reopens the folder.
std::unique_ptr<Folder> Folder::OpenChild(const std::wstring& name, bool create) const {
  std::string n = Narrow(name);
  if (n.empty() || n == "." || n == ".." || n.find('/') != std::string::npos) return nullptr;
  int fd = ::openat(fd_, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && create) {
    if (::mkdirat(fd_, n.c_str(), 0755) != 0 && errno != EEXIST) return nullptr;
    fd = ::openat(fd_, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  }
  if (fd < 0) return nullptr;
  return std::unique_ptr<Folder>(new Folder(fd));
}

DWORD Folder::ChildAttributes(const std::wstring& name) const {
  std::string n = Narrow(name);
  struct stat st, self;
  if (n.empty() || ::fstatat(fd_, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return INVALID_FILE_ATTRIBUTES;
  DWORD a = AttributesFromStat(st, n);
  // A child folder on a different device from this folder is a mount point and is flagged like a
  // link.
  const bool mounted = S_ISDIR(st.st_mode) && ::fstat(fd_, &self) == 0 && st.st_dev != self.st_dev;
  if (S_ISLNK(st.st_mode) || mounted) {
    if (a == FILE_ATTRIBUTE_NORMAL) a = 0;  // "normal" stands only alone
    a |= FILE_ATTRIBUTE_REPARSE_POINT;
  }
  return a;
}

namespace {

// A single path level: no separator, not "." or "..".
bool IsChildName(const std::string& n) { return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos; }

}  // namespace

std::vector<std::wstring> Folder::ChildNames() const {
  std::vector<std::wstring> names;
  // Opens "." again because fdopendir takes over its descriptor and closedir closes it; fd_ keeps
  // its own descriptor and read position.
  int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return names;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return names;
  }
  while (dirent* e = ::readdir(dir)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    names.push_back(NameToWide(n));
  }
  ::closedir(dir);
  return names;
}

bool Folder::DeleteChild(const std::wstring& name) const {
  std::string n = Narrow(name);
  // unlinkat without AT_REMOVEDIR fails on a folder, so only non-folders are deleted.
  return IsChildName(n) && ::unlinkat(fd_, n.c_str(), 0) == 0;
}

bool Folder::RemoveChildFolder(const std::wstring& name) const {
  std::string n = Narrow(name);
  // AT_REMOVEDIR works like rmdir, so only an empty folder is removed.
  return IsChildName(n) && ::unlinkat(fd_, n.c_str(), AT_REMOVEDIR) == 0;
}

bool Folder::ClearChildReadOnly(const std::wstring& name) const {
  std::string n = Narrow(name);
  if (!IsChildName(n)) return false;
  // Opened without following a link, the permissions change on exactly what was looked at.
  int fd = ::openat(fd_, n.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = false;
  if (::fstat(fd, &st) == 0 && !S_ISLNK(st.st_mode)) {
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    // An O_PATH descriptor does not allow fchmod, so the change goes through its /proc/self/fd
    // entry. Only the owner write bit is added to the existing bits.
    ok = ::chmod(self.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
  }
  ::close(fd);
  return ok;
}

// ---------------------------------------------------------------------------------------------
// NewFile

std::unique_ptr<NewFile> NewFile::Create(const Folder& folder, const std::wstring& name) {
  std::string n = Narrow(name);
  if (n.empty() || n == "." || n == ".." || n.find('/') != std::string::npos) return nullptr;
  // The folder's descriptor is duplicated so the NewFile owns a copy it can use and close after
  // the Folder is gone. dup does not carry close-on-exec over, hence the fcntl.
  int dirFd = ::dup(folder.native());
  if (dirFd < 0) return nullptr;
  ::fcntl(dirFd, F_SETFD, FD_CLOEXEC);
  // Each attempt takes a new counter value. Only a name clash (EEXIST) is retried, at most four
  // times; any other error gives up.
  for (int attempt = 0; attempt < 4; ++attempt) {
    std::string tmp = TempNameFor(n);
    int fd = ::openat(dirFd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return std::unique_ptr<NewFile>(new NewFile(dirFd, fd, std::move(tmp), std::move(n)));
    if (errno != EEXIST) break;
  }
  ::close(dirFd);
  return nullptr;
}

NewFile::~NewFile() {
  if (fd_ >= 0) ::close(fd_);
  // An uncommitted file removes its temporary name, so a failed or abandoned write leaves nothing
  // behind.
  if (!committed_) ::unlinkat(dirFd_, tempName_.c_str(), 0);
  ::close(dirFd_);
}

bool NewFile::Write(const void* data, std::size_t size) {
  if (fd_ < 0) return false;
  const char* p = static_cast<const char*>(data);
  // Partial writes continue from where they stopped; an error or a zero-byte write fails the whole
  // call.
  while (size > 0) {
    ssize_t n = ::write(fd_, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool NewFile::Commit(DWORD attributes, bool executable, const FileTimes& times) {
  if (fd_ < 0 || committed_) return false;
  // Read-only gives 0444, otherwise 0644; `executable` adds execute for all, e.g. 0755.
  mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0644;
  if (executable) mode |= 0111;
  timespec ts[2] = {ToTimespec(times.access), ToTimespec(times.lastWrite)};
  bool ok = ::fchmod(fd_, mode) == 0;
  ok = ::futimens(fd_, ts) == 0 && ok;
  ok = ::close(fd_) == 0 && ok;
  // The descriptor counts as spent even after a failure, so Commit cannot be repeated and the
  // destructor unlinks the temporary name.
  fd_ = -1;
  if (!ok) return false;
  // renameat replaces any existing file of that name; if it fails, committed_ stays false and the
  // temporary file is removed by the destructor.
  if (::renameat(dirFd_, tempName_.c_str(), dirFd_, name_.c_str()) != 0) return false;
  committed_ = true;
  return true;
}

}  // namespace platform
