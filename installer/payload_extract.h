#pragma once
// Unpacking the installer's zip payload into a folder.
#include <cstdint>
#include <string>

namespace installer {

struct ExtractLimits {
  // An entry whose data goes past this, or past its declared size, is not written.
  std::uint64_t maxEntryBytes = std::uint64_t{1} << 31;
  // Once the archive's output reaches this, no further entry is written.
  std::uint64_t maxTotalBytes = std::uint64_t{1} << 32;
};

// What happened to the entries of one archive.
struct ExtractCounts {
  int written = 0;   // files written and folders made
  int refused = 0;   // unsafe names, links, devices
  int kept = 0;      // an existing read-only file or folder in the way: left as it was
  int failed = 0;    // damaged or unreadable entries, write errors, limits
};

// Unpacks every entry of the zip archive at `archive` below `targetFolder` (created when
// missing). Each file is written to a temporary file beside its place and renamed into place
// only when its data is complete and its checksum right, so a damaged entry never replaces a
// good file. Returns 1 when the archive was opened and walked, whatever happened to single
// entries, and 0 when nothing was done.
int ExtractPayload(const std::wstring& targetFolder, const std::wstring& archive,
                   const ExtractLimits& limits = {}, ExtractCounts* counts = nullptr);

}  // namespace installer
