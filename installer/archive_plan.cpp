/*
 * Builds the extraction plan from the central directory alone. PlanArchive steps through the
 * entries in archive order, and a Planner reads each header into one reused name buffer and turns
 * it into a PlannedEntry: a safe name, host-derived attributes and kind, and timestamps from the
 * DOS date. Declared sizes are checked against the limits with a running total. OrderIndependent
 * then looks for clashing paths among the pending entries, so the writing pass can decide whether
 * to spread them over threads. Nothing here touches the disk.
 */
#include "archive_plan.h"

#include <memory>
#include <optional>
#include <set>

#include "platform/text.h"

namespace installer {
namespace {

// All three timestamps get the same value, converted from the DOS local date-time; when
// LocalTimeToUnix gives nothing, each of them stays empty.
platform::FileTimes DosTimes(std::uint32_t dosDateTime) {
  DosDateTime d = SplitDosDateTime(dosDateTime);
  std::optional<std::int64_t> t = platform::LocalTimeToUnix(d.year, d.month, d.day, d.hour, d.minute, d.second);
  return platform::FileTimes{t, t, t};
}

// Describes the archive's current entry and settles it when it is refused.
class Planner {
 public:
  // Room for the longest name an entry can have (its length is a 16-bit field); never cleared,
  // only the bytes the reader puts there are used.
  explicit Planner(unzFile zip) : zip_(zip), nameBytes_(new char[kNameRoom]) {}

  // Returns nothing when the header or its position cannot be read, and the caller counts that as
  // failed. Otherwise the entry is Refused when its kind is not Ordinary or MakeSafeName rejects
  // its name, else it stays Pending and carries the safe name.
  std::optional<PlannedEntry> Describe(int index) {
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip_, &info, nameBytes_.get(), static_cast<uLong>(kNameRoom), nullptr, 0,
                                nullptr, 0) != UNZ_OK) {
      return std::nullopt;
    }
    PlannedEntry e;
    // The stored position lets the writing pass jump straight back to this entry through another
    // handle on the same archive.
    if (unzGetFilePos64(zip_, &e.position) != UNZ_OK) return std::nullopt;
    // A name of kNameRoom bytes or more is cut to kNameRoom - 1, so the view never reaches past
    // the buffer.
    std::size_t nameLen = info.size_filename < kNameRoom ? info.size_filename : kNameRoom - 1;
    EntryDescription& d = e.d;
    const auto version = static_cast<std::uint32_t>(info.version);
    const auto external = static_cast<std::uint32_t>(info.external_fa);
    d.index = index;
    d.name = platform::Utf8ToWide(std::string_view(nameBytes_.get(), nameLen));
    d.attributes = AttributesFromHost(version, external);
    d.kind = KindFromHost(version, external);
    d.executableByHost = ExecutableFromHost(version, external);
    d.times = DosTimes(static_cast<std::uint32_t>(info.dosDate));
    d.compressedSize = info.compressed_size;
    d.uncompressedSize = info.uncompressed_size;

    std::optional<SafeName> name = MakeSafeName(d.name);
    if (d.kind != EntryKind::Ordinary || !name) {
      e.outcome = Outcome::Refused;
    } else {
      e.name = std::move(*name);
      // An entry counts as a folder either by its directory attribute or when its safe name has no
      // file part.
      e.isFolder = (d.attributes & platform::FILE_ATTRIBUTE_DIRECTORY) || e.name.file.empty();
    }
    return e;
  }

 private:
  static constexpr std::size_t kNameRoom = 65536;
  unzFile zip_;
  std::unique_ptr<char[]> nameBytes_;
};

}  // namespace

// Returns an empty plan when the global info cannot be read. Folders and refused entries never
// count toward the size limits.
std::vector<PlannedEntry> PlanArchive(unzFile zip, const ExtractLimits& limits, ExtractCounts* counts) {
  std::vector<PlannedEntry> plan;
  unz_global_info64 global;
  if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) return plan;
  Planner planner(zip);
  std::uint64_t declaredTotal = 0;
  for (std::uint64_t i = 0; i < global.number_entry; ++i) {
    int moved = i == 0 ? unzGoToFirstFile(zip) : unzGoToNextFile(zip);
    if (moved != UNZ_OK) break;  // the central directory ends early: nothing more to find
    std::optional<PlannedEntry> e = planner.Describe(static_cast<int>(i));
    if (!e) {
      if (counts) ++counts->failed;
      continue;
    }
    if (e->outcome == Outcome::Pending && !e->isFolder) {
      // Written data never exceeds the declared size, so declared sizes bound the output.
      if (e->d.uncompressedSize > limits.maxEntryBytes || declaredTotal + e->d.uncompressedSize > limits.maxTotalBytes) {
        e->outcome = Outcome::Failed;
      } else {
        declaredTotal += e->d.uncompressedSize;
      }
    }
    plan.push_back(std::move(*e));
  }
  return plan;
}

std::wstring JoinedName(const SafeName& n) {
  std::wstring out;
  for (const std::wstring& f : n.folders) out += f + L"/";
  return out + n.file;
}

// Fails at the first clash: a folder level that an earlier entry wrote as a file, a file whose
// path an earlier entry used as a folder, or the same file twice. Because both sets are checked,
// the clash is caught whichever of the two entries comes first. The same folder named twice is
// allowed.
bool OrderIndependent(const std::vector<PlannedEntry>& plan) {
  std::set<std::wstring> files, folders;
  for (const PlannedEntry& e : plan) {
    if (e.outcome != Outcome::Pending) continue;
    std::wstring prefix;
    for (const std::wstring& level : e.name.folders) {
      prefix += level;
      if (files.count(prefix)) return false;
      folders.insert(prefix);
      prefix += L"/";
    }
    std::wstring full = JoinedName(e.name);
    if (e.isFolder) {
      if (files.count(full)) return false;
      // A folder whose file part is empty adds nothing here, because the loop above already
      // recorded all of its levels.
      if (!e.name.file.empty()) folders.insert(full);
    } else {
      if (folders.count(full) || !files.insert(full).second) return false;
    }
  }
  return true;
}

}  // namespace installer
