#pragma once
// Files and folders: attributes, creation and removal, whole-file writes, and a writer that puts
// new files into a folder tree without ever truncating an existing file in place.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

// Path levels are separated by '\\' on Windows and '/' elsewhere. On Windows both separators are
// accepted in paths the programs are handed (kPathSeparators), so a name is cut after either.
#ifdef _WIN32
inline constexpr wchar_t kPathSeparator = L'\\';
inline constexpr const wchar_t* kPathSeparators = L"\\/";
#else
inline constexpr wchar_t kPathSeparator = L'/';
inline constexpr const wchar_t* kPathSeparators = L"/";
#endif
inline const std::wstring kPathSep(1, kPathSeparator);

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x2;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x4;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

// Attributes of the file or folder at `path` (a symbolic link is not followed), or
// INVALID_FILE_ATTRIBUTES when nothing is there. A file without write permission for its owner
// is read-only; a name starting with "." is hidden.
DWORD GetFileAttributes(const std::wstring& path);
inline bool PathExists(const std::wstring& path) { return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }
inline bool IsFolder(const std::wstring& path) {
  DWORD a = GetFileAttributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// One folder level; false when it already exists or cannot be made.
bool CreateDirectory(const std::wstring& path);
// Every missing level of `path`; true when the folder exists afterwards.
bool CreateDirectories(const std::wstring& path);
// The folder `path` private to the user: missing levels are made with owner-only access
// (0700) and the folder itself is made so if it already existed. Whatever goes inside is then out
// of other users' reach. False when it is not a folder of the user's own (a file, a symbolic
// link, another user's folder) or cannot be made.
bool CreatePrivateFolder(const std::wstring& path);
// Removes a file (not a folder); a symbolic link is removed itself, not its target.
bool DeleteFile(const std::wstring& path);
// Removes an empty folder.
bool RemoveDirectory(const std::wstring& path);
// True when the folder exists and holds nothing.
bool IsFolderEmpty(const std::wstring& path);

// Writes `bytes` to a new file beside `path` and renames it over `path`: readers see the old
// file or the new one, never a part. `mode` is the POSIX permission set.
bool WriteFileAtomically(const std::wstring& path, std::span<const std::uint8_t> bytes,
                         unsigned mode = 0644);
// The whole file, or nothing when it cannot be read or is larger than `maxBytes`.
std::optional<std::string> ReadWholeFile(const std::wstring& path, std::size_t maxBytes);

// The path with symbolic links, "." and ".." resolved; empty when a level does not exist.
std::wstring CanonicalPath(const std::wstring& path);

// File times as seconds since 1970-01-01 UTC. A time left out is not changed.
struct FileTimes {
  std::optional<std::int64_t> access;
  std::optional<std::int64_t> creation;  // kept where the platform has no settable creation time
  std::optional<std::int64_t> lastWrite;
};

// An open folder. Child folders are opened by name one level at a time and never through a
// symbolic link, so a tree walked from a base folder stays below it.
class Folder {
 public:
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // Opens the folder at `path`, creating missing levels when `create` is set.
  static std::unique_ptr<Folder> Open(const std::wstring& path, bool create);
  // Opens the child folder `name` (one path level), creating it when missing and `create` is set.
  // Fails when the child is a file or a symbolic link.
  std::unique_ptr<Folder> OpenChild(const std::wstring& name, bool create) const;
  // Attributes of the child `name`, as GetFileAttributes does. A symbolic link, and a folder on
  // which another file system is mounted, carry FILE_ATTRIBUTE_REPARSE_POINT, as on Windows.
  DWORD ChildAttributes(const std::wstring& name) const;
  // The names of the folder's entries ("." and ".." left out), in the listing's own order; empty
  // when the folder cannot be read.
  std::vector<std::wstring> ChildNames() const;
  // Removes the child file `name`; a symbolic link is removed itself, never its target. Fails
  // for a folder.
  bool DeleteChild(const std::wstring& name) const;
  // Removes the child folder `name` when it is empty.
  bool RemoveChildFolder(const std::wstring& name) const;
  // Clears the read-only attribute of the child `name` (gives its owner write permission). A
  // symbolic link is left alone, and so is its target.
  bool ClearChildReadOnly(const std::wstring& name) const;

  int native() const { return fd_; }

 private:
  explicit Folder(int fd) : fd_(fd) {}
  int fd_;
};

// A new file for `name` in a folder, written to a temporary name first. Commit() gives it its
// attributes and times and renames it over `name`; a writer destroyed without Commit() removes
// its temporary file, so an existing file of that name is never touched.
class NewFile {
 public:
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  static std::unique_ptr<NewFile> Create(const Folder& folder, const std::wstring& name);
  bool Write(const void* data, std::size_t size);
  // `attributes` as FILE_ATTRIBUTE_*: read-only gives a file without write permission.
  // `executable` adds execute permission.
  bool Commit(DWORD attributes, bool executable, const FileTimes& times);

 private:
  NewFile(int dirFd, int fd, std::string tempName, std::string name)
      : dirFd_(dirFd), fd_(fd), tempName_(std::move(tempName)), name_(std::move(name)) {}
  int dirFd_;
  int fd_;
  std::string tempName_;
  std::string name_;
  bool committed_ = false;
};

// Sets the times of the file at `path`.
bool SetFileTime(const std::wstring& path, const FileTimes& times);

// Seconds since 1970 for a local calendar time (the platform's time zone rules), or nothing when
// the date is not valid.
std::optional<std::int64_t> LocalTimeToUnix(int year, int month, int day, int hour, int minute, int second);

}  // namespace platform
