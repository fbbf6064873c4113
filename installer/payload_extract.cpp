/*
 * Extracts a zip archive into a target folder in two passes. PlanArchive decides from the central
 * directory which entries to write, then Writer objects write the pending ones. Each Writer uses
 * its own archive handle, because a minizip handle has one current entry. Workers take indexes
 * from a shared atomic counter, and each sets only the outcome of the entry it took, so no two
 * threads touch the same plan element. Once every thread has joined, the outcomes are tallied into
 * counts.
 */
#include "payload_extract.h"

#include <unzip.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "archive_open.h"
#include "archive_plan.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "zip_entry_rules.h"

namespace installer {
namespace {

constexpr std::size_t kChunk = 16384;
constexpr unsigned kMaxWorkers = 4;

// Lets each archive handle close itself on every return path.
struct ArchiveCloser {
  void operator()(void* zip) const { unzClose(zip); }
};
using Archive = std::unique_ptr<void, ArchiveCloser>;

// Only the times present in the extra field replace the ones derived from the DOS date.
void ApplyUt(platform::FileTimes& times, const UtTimes& ut) {
  if (ut.lastWrite) times.lastWrite = ut.lastWrite;
  if (ut.access) times.access = ut.access;
  if (ut.creation) times.creation = ut.creation;
}

// Walks (and creates) the folder levels of `name` below `base`.
std::unique_ptr<platform::Folder> OpenFolders(const platform::Folder& base, const SafeName& name) {
  // Returns null when the name has no folder levels or a level cannot be opened; Entry calls this
  // only when there are levels.
  std::unique_ptr<platform::Folder> cur;
  const platform::Folder* at = &base;
  for (const std::wstring& level : name.folders) {
    cur = at->OpenChild(level, true);
    if (!cur) return nullptr;
    at = cur.get();
  }
  return cur;
}

// Writes planned entries through its own handle on the archive.
class Writer {
 public:
  Writer(const platform::Folder& base, void* zip, const ExtractLimits& limits)
      : base_(base), zip_(zip), limits_(limits) {}

  // Folders are created rather than read from the archive, so only files move the handle to their
  // stored position.
  Outcome Entry(PlannedEntry& e) {
    std::unique_ptr<platform::Folder> holder;
    const platform::Folder* folder = &base_;
    if (!e.name.folders.empty()) {
      holder = OpenFolders(base_, e.name);
      if (!holder) return Outcome::Failed;
      folder = holder.get();
    }
    if (e.isFolder) {
      if (!e.name.file.empty() && !folder->OpenChild(e.name.file, true)) return Outcome::Failed;
      return Outcome::Written;
    }
    if (unzGoToFilePos64(zip_, &e.position) != UNZ_OK) return Outcome::Failed;
    return WriteFile(e.d, *folder, e.name.file);
  }

 private:
  // A read-only file or a folder already at the name is left untouched. Otherwise the data is
  // counted as it is read, so a stream longer than declared, or over maxEntryBytes, fails before
  // its extra bytes are written.
  Outcome WriteFile(EntryDescription& d, const platform::Folder& folder, const std::wstring& file) {
    platform::DWORD existing = folder.ChildAttributes(file);
    if (existing != platform::INVALID_FILE_ATTRIBUTES &&
        (existing & (platform::FILE_ATTRIBUTE_READONLY | platform::FILE_ATTRIBUTE_DIRECTORY))) {
      return Outcome::Kept;  // a read-only file cannot be replaced; a folder is not a file
    }
    if (unzOpenCurrentFile(zip_) != UNZ_OK) return Outcome::Failed;

    // Both buffers are sized once per Writer and reused for every entry it writes.
    if (extra_.empty()) extra_.resize(65536);
    int extraLen = unzGetLocalExtrafield(zip_, extra_.data(), static_cast<unsigned>(extra_.size()));
    if (extraLen > 0) {
      ApplyUt(d.times, ParseUtExtraField(std::span<const std::uint8_t>(extra_.data(), static_cast<std::size_t>(extraLen))));
    }

    std::unique_ptr<platform::NewFile> out = platform::NewFile::Create(folder, file);
    bool ok = out != nullptr;
    bool executable = d.executableByHost;
    std::uint64_t written = 0;
    if (buffer_.empty()) buffer_.resize(kChunk);
    while (ok) {
      int n = unzReadCurrentFile(zip_, buffer_.data(), static_cast<unsigned>(buffer_.size()));
      if (n == 0) break;  // end of the entry
      if (n < 0) {
        ok = false;
        break;
      }
      // Only the first chunk is inspected, so executable content is recognised by its leading
      // bytes; the host bits can also set the flag.
      if (written == 0 && LooksExecutable(std::span<const std::uint8_t>(buffer_.data(), static_cast<std::size_t>(n)))) {
        executable = true;
      }
      written += static_cast<std::uint64_t>(n);
      // Example: with 100 bytes declared and chunks of 64 and 64, written reaches 128 > 100 and
      // the second chunk is never written.
      if (written > d.uncompressedSize || written > limits_.maxEntryBytes) {
        ok = false;
        break;
      }
      ok = out->Write(buffer_.data(), static_cast<std::size_t>(n));
    }
    // The checksum is only checked once the whole entry has been read.
    int closed = unzCloseCurrentFile(zip_);
    // A stream shorter than declared also fails: with 100 declared and 90 read, written differs
    // from uncompressedSize.
    ok = ok && written == d.uncompressedSize && closed == UNZ_OK;
    if (!ok) return Outcome::Failed;  // the temporary file goes with `out`
    return out->Commit(d.attributes, executable, d.times) ? Outcome::Written : Outcome::Failed;
  }

  const platform::Folder& base_;
  void* zip_;
  ExtractLimits limits_;
  std::vector<unsigned char> buffer_;  // decompressed data, one chunk at a time
  std::vector<unsigned char> extra_;
};

}  // namespace

// Returns 0 when nothing could be attempted (an empty argument, a missing archive or a folder in
// its place, or a target or archive that will not open). Otherwise it returns 1, and the per-entry
// results appear only in counts.
int ExtractPayload(const std::wstring& targetFolder, const std::wstring& archive, const ExtractLimits& limits,
                   ExtractCounts* counts) {
  if (targetFolder.empty() || archive.empty()) return 0;
  platform::DWORD a = platform::GetFileAttributes(archive);
  if (a == platform::INVALID_FILE_ATTRIBUTES || (a & platform::FILE_ATTRIBUTE_DIRECTORY)) return 0;
  std::unique_ptr<platform::Folder> base = platform::Folder::Open(targetFolder, true);
  if (!base) return 0;
  Archive zip(OpenArchive(archive));
  if (!zip) return 0;
  unz_global_info64 global;
  if (unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK) return 0;
  // First pass, in archive order: descriptions, refusals and the output limit.
  std::vector<PlannedEntry> plan = PlanArchive(zip.get(), limits, counts);

  // Second pass: the writing, spread over the processor's cores when the order cannot matter.
  std::size_t pending = static_cast<std::size_t>(
      std::count_if(plan.begin(), plan.end(), [](const PlannedEntry& e) { return e.outcome == Outcome::Pending; }));
  // Example: 8 cores and 3 pending entries give min(8, 4, 3) = 3 workers. A hardware_concurrency
  // of 0, or no pending entries, still gives 1.
  unsigned workers = std::min({std::max(1u, std::thread::hardware_concurrency()), kMaxWorkers,
                               static_cast<unsigned>(std::max<std::size_t>(pending, 1))});
  // When paths clash, the entries must be written in archive order, and only a single worker keeps
  // that order.
  if (workers > 1 && !OrderIndependent(plan)) workers = 1;

  std::atomic<std::size_t> next{0};
  auto work = [&](void* handle) {
    Writer writer(*base, handle, limits);
    // next++ hands each index to exactly one worker, and a worker stops once its index passes the
    // end of the plan.
    for (std::size_t i = next++; i < plan.size(); i = next++) {
      if (plan[i].outcome == Outcome::Pending) plan[i].outcome = writer.Entry(plan[i]);
    }
  };
  std::vector<std::thread> threads;
  std::vector<Archive> handles;
  for (unsigned w = 1; w < workers; ++w) {
    Archive h(OpenArchive(archive));
    // When another handle cannot be opened, fewer threads run; the calling thread always works
    // with the first handle.
    if (!h) break;
    handles.push_back(std::move(h));
    threads.emplace_back(work, handles.back().get());
  }
  work(zip.get());
  // Every thread is joined before the plan is read and before the handles it uses are destroyed.
  for (std::thread& t : threads) t.join();

  if (counts) {
    for (const PlannedEntry& e : plan) {
      switch (e.outcome) {
        case Outcome::Written: ++counts->written; break;
        case Outcome::Refused: ++counts->refused; break;
        case Outcome::Kept: ++counts->kept; break;
        case Outcome::Failed:
        case Outcome::Pending: ++counts->failed; break;
      }
    }
  }
  return 1;
}

}  // namespace installer
