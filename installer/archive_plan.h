#pragma once
// The first pass of an extraction: every entry of an open zip archive described from the central
// directory, refused or held back by the limits, before anything touches the disk.
#include <unzip.h>

#include <cstdint>
#include <string>
#include <vector>

#include "payload_extract.h"
#include "platform/fs.h"
#include "zip_entry_rules.h"

namespace installer {

// The description of one entry, built before it is written.
struct EntryDescription {
  int index = 0;
  std::wstring name;
  std::uint32_t attributes = 0;
  EntryKind kind = EntryKind::Ordinary;
  bool executableByHost = false;
  platform::FileTimes times;
  std::uint64_t compressedSize = 0;
  std::uint64_t uncompressedSize = 0;
};

enum class Outcome { Pending, Written, Refused, Kept, Failed };

// One entry as the first pass finds it. Pending entries are the ones left to write.
struct PlannedEntry {
  EntryDescription d;
  SafeName name;
  bool isFolder = false;
  unz64_file_pos position{};
  Outcome outcome = Outcome::Pending;
};

// Walks the central directory of `zip` in archive order. An entry whose header cannot be read
// is counted as failed in `counts` and left out; the others are described, unsafe names, links
// and devices refused, and files over the limits (by their declared sizes) failed.
std::vector<PlannedEntry> PlanArchive(unzFile zip, const ExtractLimits& limits, ExtractCounts* counts);

// The safe name with "/" between its levels.
std::wstring JoinedName(const SafeName& n);

// True when no two pending entries touch the same path (no name twice, no file where another
// entry needs a folder), so that they may be written in any order.
bool OrderIndependent(const std::vector<PlannedEntry>& plan);

}  // namespace installer
