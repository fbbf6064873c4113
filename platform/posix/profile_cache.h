#pragma once
// Profile files kept parsed between reads. A read asks the file system for the file's stamp
// (identity, size, times) and parses the file again only when the stamp changed; a write through
// the cache keeps what it wrote, so the next read sees it without parsing.
//
// A change made within one tick of the file system's clock can leave the stamp as it was. A
// stamp that recent is not trusted: while the file's last change is less than kSettleNs before
// the read began, every read reads the bytes again and compares them with those it holds (a file
// unchanged in content is still not parsed again). Reads and writes of all files are serialised by
// one lock, so threads may share the cache.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "../core/ini_document.h"

namespace platform {

// What tells one version of a file from another without reading it.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;  // status change: moved on by the system at every change, never set back
  bool operator==(const FileStamp&) const = default;
};

// The file system as the cache sees it.
struct ProfileFileAccess {
  std::function<std::optional<FileStamp>(const std::string& path)> stamp;  // nullopt: no such file
  std::function<std::optional<std::string>(const std::string& path)> read;
  // Replaces the file's content in one step; false when it cannot.
  std::function<bool(const std::string& path, const std::string& bytes)> write;
  // Now, on the clock the file system stamps files by (nanoseconds since 1970).
  std::function<std::int64_t()> nowNs;
};

class ProfileCache {
 public:
  // Two seconds: more than the coarsest clock of common file systems (FAT's two-second times).
  static constexpr std::int64_t kSettleNs = 2'000'000'000;

  explicit ProfileCache(ProfileFileAccess access) : access_(std::move(access)) {}

  // The key's value; nullopt when the file, the section or the key is missing.
  std::optional<std::wstring> Get(const std::string& path, const std::wstring& section, const std::wstring& key);

  // Sets the key (creating the file and the section when missing) and writes the file; false when
  // it cannot be written.
  bool Set(const std::string& path, const std::wstring& section, const std::wstring& key, const std::wstring& value);

  // How many times a file's text was parsed (for tests and measurements).
  std::uint64_t parses() const;

 private:
  struct Entry {
    FileStamp stamp;
    bool settled = false;  // the stamp alone tells whether the file changed
    std::string bytes;
    IniDocument doc;
  };
  // The file's current entry, nullptr when it cannot be read. Called with mutex_ held.
  Entry* Current(const std::string& path);

  ProfileFileAccess access_;
  mutable std::mutex mutex_;
  std::map<std::string, Entry> entries_;
  std::uint64_t parses_ = 0;
};

}  // namespace platform
