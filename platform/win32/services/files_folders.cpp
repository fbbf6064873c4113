// Files and folders through the system's file functions. An open Folder holds a handle of the
// folder itself (kept as a C runtime descriptor, which is what the interface carries), so the
// folder cannot be removed or renamed while it is open; its children are reached by name below
// the folder's final path, and reparse points (symbolic links, junctions) are never entered.
#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <string>

#include "platform/fs.h"
#include "platform/text.h"
#include "win32/win32_sdk.h"
#include <sddl.h>
#include <aclapi.h>

#include "native_path.h"

namespace platform {
namespace {

// FILETIME counts 100 ns ticks from its own epoch; this is that count at the Unix epoch, and both
// conversions shift by it.
constexpr std::int64_t kUnixEpochIn100ns = 116444736000000000LL;

::FILETIME ToFileTime(std::int64_t unixSeconds) {
  // One second past the Unix epoch gives 10,000,000 plus the offset; the 64-bit count is then
  // split into low and high 32-bit halves.
  const std::uint64_t t = static_cast<std::uint64_t>(unixSeconds * 10000000LL + kUnixEpochIn100ns);
  return ::FILETIME{static_cast<::DWORD>(t & 0xFFFFFFFFu), static_cast<::DWORD>(t >> 32)};
}

std::int64_t ToUnix(const ::FILETIME& ft) {
  // The halves are joined back into one 64-bit count. Division truncates toward zero, so the
  // offset plus 15,000,000 ticks gives 1 second.
  const std::int64_t t = static_cast<std::int64_t>((static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) |
                                                   ft.dwLowDateTime);
  return (t - kUnixEpochIn100ns) / 10000000LL;
}

// Sets the times given on an open handle; the others stay.
bool SetTimes(::HANDLE h, const FileTimes& times) {
  ::FILETIME c{}, a{}, w{};
  // Times not given stay zero here and are passed as null, so SetFileTime leaves them as they are.
  if (times.creation) c = ToFileTime(*times.creation);
  if (times.access) a = ToFileTime(*times.access);
  if (times.lastWrite) w = ToFileTime(*times.lastWrite);
  return ::SetFileTime(h, times.creation ? &c : nullptr, times.access ? &a : nullptr,
                       times.lastWrite ? &w : nullptr) != 0;
}

// Any reparse point counts, not only symbolic links and junctions.
bool IsLink(::DWORD attributes) { return attributes & FILE_ATTRIBUTE_REPARSE_POINT; }

// A single path level: no separator, not "." or "..".
bool IsChildName(const std::wstring& n) {
  // Separators and ':' are refused, so a name cannot climb out of the folder or name a drive or
  // stream: "a:b" and "x\\y" fail.
  return !n.empty() && n != L"." && n != L".." && n.find_first_of(L"/\\:") == std::wstring::npos;
}

::HANDLE OpenFolderHandle(const std::wstring& path) {
  // Backup semantics are needed to open a folder at all; opening the reparse point opens a link
  // itself rather than its target.
  return ::CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

int AdoptHandle(::HANDLE h, int flags) {
  // On success the descriptor owns the handle and closing it closes the handle; on failure the
  // handle is closed here, so the caller never has to.
  const int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(h), flags);
  if (fd < 0) ::CloseHandle(h);
  return fd;
}

::HANDLE HandleOf(int fd) { return reinterpret_cast<::HANDLE>(::_get_osfhandle(fd)); }

// The final path of an open file or folder, in the long "\\?\" form the wide functions take.
std::wstring FinalPath(::HANDLE h) {
  // Too small a buffer makes the call return the size needed, terminator included; success returns
  // the length without it. Three tries allow for the path growing between calls.
  std::wstring buf(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 3; ++attempt) {
    const ::DWORD n = ::GetFinalPathNameByHandleW(h, buf.data(), static_cast<::DWORD>(buf.size()), 0);
    if (n == 0) return {};
    // A 40-character path in the 260-character buffer returns 40, and the string is cut to it.
    if (n < buf.size()) {
      buf.resize(n);
      return buf;
    }
    buf.resize(n + 1);
  }
  return {};
}

// A path for people: the "\\?\" and "\\?\UNC\" prefixes taken off.
std::wstring PlainPath(std::wstring p) {
  // "\\\\?\\UNC\\server\\share" loses its eight-character prefix and gets "\\\\" back:
  // "\\\\server\\share".
  if (p.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + p.substr(8);
  if (p.rfind(L"\\\\?\\", 0) == 0) return p.substr(4);
  return p;
}

std::wstring ChildPath(int folderFd, const std::wstring& name) {
  // The base is read from the open handle at each call, not from a stored string. It is empty when
  // it cannot be read, and every caller treats that as failure.
  std::wstring base = FinalPath(HandleOf(folderFd));
  if (base.empty()) return {};
  // A root such as "C:\\" already ends in a separator and gets no second one.
  if (base.back() != L'\\') base += L'\\';
  return base + name;
}

// A temporary name unique within this process and, through the process id, across processes.
std::wstring TempNameFor(const std::wstring& name) {
  // The atomic counter gives callers on different threads distinct numbers. Names are cut to 200
  // characters: "a.txt" in process 12 on the first call becomes ".a.txt.part-12-0".
  static std::atomic<unsigned> counter{0};
  const std::wstring base = name.size() > 200 ? name.substr(0, 200) : name;
  return L"." + base + L".part-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
}

// Renames `from` over `to`. A read-only file in the way is replaced too, as a rename does on the
// other platforms.
bool RenameOver(const std::wstring& from, const std::wstring& to) {
  // The plain replacing move is tried first; the retry below runs only for an existing read-only
  // file, never for a folder.
  if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  const ::DWORD a = ::GetFileAttributesW(to.c_str());
  if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_READONLY) || (a & FILE_ATTRIBUTE_DIRECTORY)) return false;
  if (!::SetFileAttributesW(to.c_str(), a & ~FILE_ATTRIBUTE_READONLY)) return false;
  // On a second failure the target's old attributes are put back.
  if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  ::SetFileAttributesW(to.c_str(), a);
  return false;
}

// The security descriptor string granting full access to the current user only, nothing
// inherited from above.
std::wstring OwnerOnlyDescriptor() {
  ::HANDLE token = nullptr;
  // Empty on any failure; callers take an empty string as failure.
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  ::DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::string buf(size, '\0');
  std::wstring sddl;
  if (size && ::GetTokenInformation(token, TokenUser, buf.data(), size, &size)) {
    wchar_t* sid = nullptr;
    if (::ConvertSidToStringSidW(reinterpret_cast<::TOKEN_USER*>(buf.data())->User.Sid, &sid)) {
      // "D:P" is a protected DACL that inherits nothing from above; the one ACE allows full access
      // (FA) to this SID and is inherited by files and folders below (OICI).
      sddl = L"D:P(A;OICI;FA;;;" + std::wstring(sid) + L")";
      ::LocalFree(sid);
    }
  }
  ::CloseHandle(token);
  return sddl;
}

}  // namespace

DWORD GetFileAttributes(const std::wstring& path) {
  // An empty path answers without asking the system.
  if (path.empty()) return INVALID_FILE_ATTRIBUTES;
  return static_cast<DWORD>(::GetFileAttributesW(win32::NativePath(path).c_str()));
}

bool CreateDirectory(const std::wstring& path) {
  return !path.empty() && ::CreateDirectoryW(win32::NativePath(path).c_str(), nullptr);
}

// Trailing separators are trimmed but one character always stays. Each prefix that ends before a
// separator, and then the whole path, is created in turn: "C:\\a\\b" tries "C:", "C:\\a" and
// "C:\\a\\b", ignoring each result.
bool CreateDirectories(const std::wstring& path) {
  std::wstring p = win32::NativePath(path);
  while (p.size() > 1 && p.back() == L'\\') p.pop_back();
  if (p.empty()) return false;
  // Levels that exist, or cannot be made (a drive, a share), are passed over; what counts is
  // whether the whole path is a folder afterwards.
  for (std::size_t i = 1; i <= p.size(); ++i) {
    if (i == p.size() || p[i] == L'\\') ::CreateDirectoryW(p.substr(0, i).c_str(), nullptr);
  }
  const ::DWORD a = ::GetFileAttributesW(p.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreatePrivateFolder(const std::wstring& path) {
  std::wstring p = win32::NativePath(path);
  while (p.size() > 1 && p.back() == L'\\') p.pop_back();
  const std::wstring sddl = OwnerOnlyDescriptor();
  // Without the owner-only descriptor the call fails rather than making an unprotected folder.
  if (p.empty() || sddl.empty()) return false;
  ::PSECURITY_DESCRIPTOR sd = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &sd, nullptr)) {
    return false;
  }
  ::SECURITY_ATTRIBUTES sa{sizeof sa, sd, FALSE};
  for (std::size_t i = 1; i <= p.size(); ++i) {
    // Levels created here get the owner-only descriptor from the start.
    if (i == p.size() || p[i] == L'\\') ::CreateDirectoryW(p.substr(0, i).c_str(), &sa);
  }
  bool ok = false;
  const ::DWORD a = ::GetFileAttributesW(p.c_str());
  // A reparse point at the path, or anything that is not a folder, leaves ok false.
  if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) && !IsLink(a)) {
    // A folder that already existed is given the same protection; one we may not change is not
    // ours.
    ::BOOL present = FALSE, defaulted = FALSE;
    ::PACL dacl = nullptr;
    ::GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted);
    // The protected DACL is set whether the folder was just made or already there; ok depends on
    // this call alone.
    ok = ::SetNamedSecurityInfoW(p.data(), SE_FILE_OBJECT,
                                 DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                 dacl, nullptr) == ERROR_SUCCESS;
  }
  ::LocalFree(sd);
  return ok;
}

bool DeleteFile(const std::wstring& path) {
  const std::wstring p = win32::NativePath(path);
  const ::DWORD a = p.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(p.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  // Only directory reparse points are removed here; a real folder makes the call return false.
  if (a & FILE_ATTRIBUTE_DIRECTORY) {
    // A link to a folder is removed as the link it is; a real folder is not a file.
    return IsLink(a) && ::RemoveDirectoryW(p.c_str());
  }
  return ::DeleteFileW(p.c_str()) != 0;
}

bool RemoveDirectory(const std::wstring& path) {
  return !path.empty() && ::RemoveDirectoryW(win32::NativePath(path).c_str());
}

bool IsFolderEmpty(const std::wstring& path) {
  std::wstring p = win32::NativePath(path);
  // A missing path or one that is not a folder counts as not empty.
  if (p.empty()) return false;
  const ::DWORD a = ::GetFileAttributesW(p.c_str());
  if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY)) return false;
  if (p.back() != L'\\') p += L'\\';
  ::WIN32_FIND_DATAW d;
  ::HANDLE f = ::FindFirstFileW((p + L"*").c_str(), &d);
  // No match at all (ERROR_FILE_NOT_FOUND) means empty; any other failure means not empty.
  if (f == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_FILE_NOT_FOUND;
  bool empty = true;
  // The scan stops at the first entry other than "." and "..".
  do {
    const std::wstring n = d.cFileName;
    if (n != L"." && n != L"..") {
      empty = false;
      break;
    }
  } while (::FindNextFileW(f, &d));
  ::FindClose(f);
  return empty;
}

bool WriteFileAtomically(const std::wstring& path, std::span<const std::uint8_t> bytes, unsigned mode) {
  const std::wstring target = win32::NativePath(path);
  if (target.empty()) return false;
  const std::size_t sep = target.find_last_of(L'\\');
  const std::wstring folder = sep == std::wstring::npos ? std::wstring() : target.substr(0, sep + 1);
  const std::wstring name = sep == std::wstring::npos ? target : target.substr(sep + 1);
  // The temporary file sits in the target's folder, so the final rename stays on one volume;
  // CREATE_NEW refuses a name that already exists.
  const std::wstring tmp = folder + TempNameFor(name);
  ::HANDLE h = ::CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    // WriteFile takes a DWORD count, so at most 16 MiB (1 << 24) goes per call: 40 MiB goes out as
    // 16, 16 and 8 MiB. A call that writes nothing ends the loop short and the write fails.
    const ::DWORD chunk = static_cast<::DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
    ::DWORD n = 0;
    if (!::WriteFile(h, bytes.data() + done, chunk, &n, nullptr) || n == 0) break;
    done += n;
  }
  // The bytes are flushed before the rename, so they reach the disk before the name points at
  // them.
  bool ok = done == bytes.size() && ::FlushFileBuffers(h);
  // The handle is closed whatever happened before, and both steps must succeed.
  ok = ::CloseHandle(h) && ok;
  // Without write permission for the owner the file is read-only.
  if (ok && !(mode & 0200)) ok = ::SetFileAttributesW(tmp.c_str(), FILE_ATTRIBUTE_READONLY);
  // RenameOver also replaces a read-only target.
  if (ok && RenameOver(tmp, target)) return true;
  ::SetFileAttributesW(tmp.c_str(), FILE_ATTRIBUTE_NORMAL);
  ::DeleteFileW(tmp.c_str());
  return false;
}

std::optional<std::string> ReadWholeFile(const std::wstring& path, std::size_t maxBytes) {
  if (path.empty()) return std::nullopt;
  ::HANDLE h = ::CreateFileW(win32::NativePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string out;
  char buf[16384];
  bool ok = true;
  for (;;) {
    ::DWORD n = 0;
    if (!::ReadFile(h, buf, sizeof buf, &n, nullptr)) {
      ok = false;
      break;
    }
    if (n == 0) break;
    // A file larger than maxBytes fails rather than coming back cut: with maxBytes 10, a 12-byte
    // file reads 12, 0 + 12 > 10, and the result is nullopt. An empty file gives "".
    if (out.size() + n > maxBytes) {
      ok = false;
      break;
    }
    out.append(buf, n);
  }
  ::CloseHandle(h);
  if (!ok) return std::nullopt;
  return out;
}

std::wstring CanonicalPath(const std::wstring& path) {
  if (path.empty()) return {};
  // The system takes ".." off by the name alone; every level it steps back over must exist as a
  // folder, as when the path is walked.
  const std::wstring native = win32::NativePath(path);
  // Only "\\.." followed by a separator or the end counts: "C:\\x\\..\\y" requires "C:\\x" to
  // exist as a folder, while "\\..foo" is skipped.
  for (std::size_t pos = native.find(L"\\.."); pos != std::wstring::npos; pos = native.find(L"\\..", pos + 1)) {
    const std::size_t after = pos + 3;
    if (after < native.size() && native[after] != L'\\') continue;  // a name that starts with ".."
    const ::DWORD a = ::GetFileAttributesW(native.substr(0, pos).c_str());
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY)) return {};
  }
  // Opened following links, the final path is the resolved one.
  ::HANDLE h = ::CreateFileW(native.c_str(), FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  std::wstring out = PlainPath(FinalPath(h));
  ::CloseHandle(h);
  return out;
}

bool SetFileTime(const std::wstring& path, const FileTimes& times) {
  if (path.empty()) return false;
  ::HANDLE h = ::CreateFileW(win32::NativePath(path).c_str(), FILE_WRITE_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = SetTimes(h, times);
  ::CloseHandle(h);
  return ok;
}

std::optional<std::int64_t> LocalTimeToUnix(int year, int month, int day, int hour, int minute, int second) {
  // 1601 to 30827 is the year range SYSTEMTIME accepts. Days are only checked against 31 here, and
  // the system checks them against the month.
  if (year < 1601 || year > 30827 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }
  ::SYSTEMTIME local{};
  local.wYear = static_cast<::WORD>(year);
  local.wMonth = static_cast<::WORD>(month);
  local.wDay = static_cast<::WORD>(day);
  local.wHour = static_cast<::WORD>(hour);
  local.wMinute = static_cast<::WORD>(minute);
  local.wSecond = static_cast<::WORD>(second);
  ::SYSTEMTIME utc{};
  ::FILETIME ft{};
  // A day the month does not have (30 February) is refused here rather than moved on.
  if (!::TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) || !::SystemTimeToFileTime(&utc, &ft)) {
    return std::nullopt;
  }
  return ToUnix(ft);
}

// ---------------------------------------------------------------------------------------------
// Folder

Folder::~Folder() {
  // Closing the descriptor also closes the adopted handle.
  if (fd_ >= 0) ::_close(fd_);
}

std::unique_ptr<Folder> Folder::Open(const std::wstring& path, bool create) {
  if (path.empty()) return nullptr;
  // With create set, missing levels are made by CreateDirectories.
  if (create && !CreateDirectories(path)) return nullptr;
  // The folder named may itself be reached through a link; only its children are never.
  ::HANDLE h = ::CreateFileW(win32::NativePath(path).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  ::BY_HANDLE_FILE_INFORMATION info{};
  // The check runs on the open handle, so a file at the path is refused.
  if (!::GetFileInformationByHandle(h, &info) || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    ::CloseHandle(h);
    return nullptr;
  }
  // The Folder owns the descriptor from here on.
  const int fd = AdoptHandle(h, _O_RDONLY);
  if (fd < 0) return nullptr;
  return std::unique_ptr<Folder>(new Folder(fd));
}

std::unique_ptr<Folder> Folder::OpenChild(const std::wstring& name, bool create) const {
  if (!IsChildName(name)) return nullptr;
  // The path is built from the open folder handle, not the path the Folder was opened with.
  const std::wstring p = ChildPath(fd_, name);
  if (p.empty()) return nullptr;
  ::DWORD a = ::GetFileAttributesW(p.c_str());
  if (a == INVALID_FILE_ATTRIBUTES && create) {
    // ERROR_ALREADY_EXISTS is accepted: another process may have made the folder between the look
    // and the create.
    if (!::CreateDirectoryW(p.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) return nullptr;
    a = ::GetFileAttributesW(p.c_str());
  }
  if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY) || IsLink(a)) return nullptr;
  ::HANDLE h = OpenFolderHandle(p);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  // Checked again on the handle: a link put in its place since the look is refused.
  ::BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(h, &info) || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
      IsLink(info.dwFileAttributes)) {
    ::CloseHandle(h);
    return nullptr;
  }
  const int fd = AdoptHandle(h, _O_RDONLY);
  if (fd < 0) return nullptr;
  return std::unique_ptr<Folder>(new Folder(fd));
}

DWORD Folder::ChildAttributes(const std::wstring& name) const {
  if (!IsChildName(name)) return INVALID_FILE_ATTRIBUTES;
  const std::wstring p = ChildPath(fd_, name);
  // The same values as GetFileAttributes; a bad name or an unreadable folder path gives
  // INVALID_FILE_ATTRIBUTES.
  return p.empty() ? INVALID_FILE_ATTRIBUTES : static_cast<DWORD>(::GetFileAttributesW(p.c_str()));
}

std::vector<std::wstring> Folder::ChildNames() const {
  std::vector<std::wstring> names;
  // The pattern is "<folder>\\*". A failed search and an empty folder both give an empty list.
  const std::wstring pattern = ChildPath(fd_, L"*");
  if (pattern.empty()) return names;
  ::WIN32_FIND_DATAW d;
  ::HANDLE f = ::FindFirstFileW(pattern.c_str(), &d);
  if (f == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring n = d.cFileName;
    // Names come in the order the system returns them.
    if (n != L"." && n != L"..") names.push_back(n);
  } while (::FindNextFileW(f, &d));
  ::FindClose(f);
  return names;
}

bool Folder::DeleteChild(const std::wstring& name) const {
  if (!IsChildName(name)) return false;
  const std::wstring p = ChildPath(fd_, name);
  const ::DWORD a = p.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(p.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  // As DeleteFile: directory reparse points are removed, real folders are refused.
  if (a & FILE_ATTRIBUTE_DIRECTORY) return IsLink(a) && ::RemoveDirectoryW(p.c_str());
  return ::DeleteFileW(p.c_str()) != 0;
}

bool Folder::RemoveChildFolder(const std::wstring& name) const {
  if (!IsChildName(name)) return false;
  const std::wstring p = ChildPath(fd_, name);
  const ::DWORD a = p.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(p.c_str());
  // Only real folders qualify; RemoveDirectoryW fails on one that still has entries.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) && !IsLink(a) && ::RemoveDirectoryW(p.c_str());
}

bool Folder::ClearChildReadOnly(const std::wstring& name) const {
  if (!IsChildName(name)) return false;
  const std::wstring p = ChildPath(fd_, name);
  const ::DWORD a = p.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(p.c_str());
  // Links are refused, so a link's target never loses its read-only bit.
  if (a == INVALID_FILE_ATTRIBUTES || IsLink(a)) return false;
  // Already writable counts as done, with nothing changed.
  if (!(a & FILE_ATTRIBUTE_READONLY)) return true;
  return ::SetFileAttributesW(p.c_str(), a & ~FILE_ATTRIBUTE_READONLY) != 0;
}

// ---------------------------------------------------------------------------------------------
// NewFile

std::unique_ptr<NewFile> NewFile::Create(const Folder& folder, const std::wstring& name) {
  if (!IsChildName(name)) return nullptr;
  // The duplicate descriptor belongs to the NewFile and is closed in its destructor, whatever
  // happens to the Folder.
  const int dirFd = ::_dup(folder.native());
  if (dirFd < 0) return nullptr;
  // Up to four temporary names are tried, and a retry happens only when the name is taken; the
  // counter in TempNameFor makes each try differ.
  for (int attempt = 0; attempt < 4; ++attempt) {
    const std::wstring tmp = TempNameFor(name);
    const std::wstring p = ChildPath(dirFd, tmp);
    if (p.empty()) break;
    ::HANDLE h = ::CreateFileW(p.c_str(), GENERIC_WRITE | FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      const int fd = AdoptHandle(h, _O_WRONLY | _O_BINARY);
      if (fd < 0) {
        ::DeleteFileW(p.c_str());
        break;
      }
      // Both names are kept as UTF-8 and turned back into wide paths at each use.
      return std::unique_ptr<NewFile>(new NewFile(dirFd, fd, WideToUtf8(tmp), WideToUtf8(name)));
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  ::_close(dirFd);
  return nullptr;
}

NewFile::~NewFile() {
  // The descriptor is closed first: the file was opened without delete sharing, so it could not be
  // deleted while open.
  if (fd_ >= 0) ::_close(fd_);
  // Once committed, the temporary name no longer exists, having been renamed to the target.
  if (!committed_) {
    const std::wstring p = ChildPath(dirFd_, Utf8ToWide(tempName_));
    if (!p.empty()) ::DeleteFileW(p.c_str());
  }
  ::_close(dirFd_);
}

bool NewFile::Write(const void* data, std::size_t size) {
  if (fd_ < 0) return false;
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    // At most 16 MiB per WriteFile call. A call that writes nothing fails the whole Write, and
    // what went out before stays in the file.
    const ::DWORD chunk = static_cast<::DWORD>(std::min<std::size_t>(size, 1u << 24));
    ::DWORD n = 0;
    if (!::WriteFile(HandleOf(fd_), p, chunk, &n, nullptr) || n == 0) return false;
    p += n;
    size -= n;
  }
  return true;
}

bool NewFile::Commit(DWORD attributes, bool /*executable: a matter of the file's name here*/, const FileTimes& times) {
  if (fd_ < 0 || committed_) return false;
  // Times are set while the handle, opened with FILE_WRITE_ATTRIBUTES, is still open.
  bool ok = SetTimes(HandleOf(fd_), times);
  ok = ::_close(fd_) == 0 && ok;
  // The descriptor counts as gone even on failure, so later Writes fail and the destructor does
  // not close it again.
  fd_ = -1;
  const std::wstring tmp = ChildPath(dirFd_, Utf8ToWide(tempName_));
  const std::wstring target = ChildPath(dirFd_, Utf8ToWide(name_));
  if (!ok || tmp.empty() || target.empty()) return false;
  const ::DWORD keep = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  // Only the read-only, hidden, system and archive bits pass: DIRECTORY | READONLY becomes
  // READONLY, and zero makes no call.
  const ::DWORD a = attributes & keep;
  if (a && !::SetFileAttributesW(tmp.c_str(), a)) return false;
  if (!RenameOver(tmp, target)) return false;
  // Set only after the rename, so a failed Commit leaves the temporary file for the destructor to
  // delete.
  committed_ = true;
  return true;
}

}  // namespace platform
