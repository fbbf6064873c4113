#include "payload_extract.h"

#include <unzip.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/text.h"
#include "zip_entry_rules.h"

namespace installer {
namespace {

constexpr std::size_t kChunk = 16384;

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

struct ArchiveCloser {
  void operator()(void* zip) const { unzClose(zip); }
};
using Archive = std::unique_ptr<void, ArchiveCloser>;

enum class Outcome { Written, Refused, Kept, Failed };

void Count(ExtractCounts* counts, Outcome o) {
  if (!counts) return;
  switch (o) {
    case Outcome::Written: ++counts->written; break;
    case Outcome::Refused: ++counts->refused; break;
    case Outcome::Kept: ++counts->kept; break;
    case Outcome::Failed: ++counts->failed; break;
  }
}

platform::FileTimes DosTimes(std::uint32_t dosDateTime) {
  DosDateTime d = SplitDosDateTime(dosDateTime);
  std::optional<std::int64_t> t = platform::LocalTimeToUnix(d.year, d.month, d.day, d.hour, d.minute, d.second);
  return platform::FileTimes{t, t, t};
}

void ApplyUt(platform::FileTimes& times, const UtTimes& ut) {
  if (ut.lastWrite) times.lastWrite = ut.lastWrite;
  if (ut.access) times.access = ut.access;
  if (ut.creation) times.creation = ut.creation;
}

// Walks (and creates) the folder levels of `name` below `base`.
std::unique_ptr<platform::Folder> OpenFolders(const platform::Folder& base, const SafeName& name) {
  std::unique_ptr<platform::Folder> cur;
  const platform::Folder* at = &base;
  for (const std::wstring& level : name.folders) {
    cur = at->OpenChild(level, true);
    if (!cur) return nullptr;
    at = cur.get();
  }
  return cur;
}

class Extractor {
 public:
  Extractor(const platform::Folder& base, void* zip, const ExtractLimits& limits)
      : base_(base), zip_(zip), limits_(limits) {}

  Outcome Entry(int index) {
    EntryDescription d;
    if (!Describe(index, d)) return Outcome::Failed;
    if (d.kind != EntryKind::Ordinary) return Outcome::Refused;
    std::optional<SafeName> name = MakeSafeName(d.name);
    if (!name) return Outcome::Refused;

    bool isFolder = (d.attributes & platform::FILE_ATTRIBUTE_DIRECTORY) || name->file.empty();
    std::unique_ptr<platform::Folder> holder;
    const platform::Folder* folder = &base_;
    if (!name->folders.empty()) {
      holder = OpenFolders(base_, *name);
      if (!holder) return Outcome::Failed;
      folder = holder.get();
    }
    if (isFolder) {
      if (!name->file.empty() && !folder->OpenChild(name->file, true)) return Outcome::Failed;
      return Outcome::Written;
    }
    return WriteFile(d, *folder, name->file);
  }

 private:
  bool Describe(int index, EntryDescription& d) {
    unz_file_info64 info;
    if (nameBytes_.empty()) nameBytes_.resize(65536);
    if (unzGetCurrentFileInfo64(zip_, &info, nameBytes_.data(), static_cast<uLong>(nameBytes_.size()), nullptr, 0,
                                nullptr, 0) != UNZ_OK) {
      return false;
    }
    std::size_t nameLen = info.size_filename < nameBytes_.size() ? info.size_filename : nameBytes_.size() - 1;
    d.index = index;
    d.name = platform::Utf8ToWide(std::string_view(nameBytes_.data(), nameLen));
    d.attributes = AttributesFromHost(static_cast<std::uint32_t>(info.version), static_cast<std::uint32_t>(info.external_fa));
    d.kind = KindFromHost(static_cast<std::uint32_t>(info.version), static_cast<std::uint32_t>(info.external_fa));
    d.executableByHost = ExecutableFromHost(static_cast<std::uint32_t>(info.version), static_cast<std::uint32_t>(info.external_fa));
    d.times = DosTimes(static_cast<std::uint32_t>(info.dosDate));
    d.compressedSize = info.compressed_size;
    d.uncompressedSize = info.uncompressed_size;
    return true;
  }

  Outcome WriteFile(EntryDescription& d, const platform::Folder& folder, const std::wstring& file) {
    platform::DWORD existing = folder.ChildAttributes(file);
    if (existing != platform::INVALID_FILE_ATTRIBUTES &&
        (existing & (platform::FILE_ATTRIBUTE_READONLY | platform::FILE_ATTRIBUTE_DIRECTORY))) {
      return Outcome::Kept;  // a read-only file cannot be replaced; a folder is not a file
    }
    if (d.uncompressedSize > limits_.maxEntryBytes || total_ + d.uncompressedSize > limits_.maxTotalBytes) {
      return Outcome::Failed;
    }
    if (unzOpenCurrentFile(zip_) != UNZ_OK) return Outcome::Failed;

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
      if (written == 0 && LooksExecutable(std::span<const std::uint8_t>(buffer_.data(), static_cast<std::size_t>(n)))) {
        executable = true;
      }
      written += static_cast<std::uint64_t>(n);
      if (written > d.uncompressedSize || written > limits_.maxEntryBytes) {
        ok = false;
        break;
      }
      ok = out->Write(buffer_.data(), static_cast<std::size_t>(n));
    }
    total_ += written;
    // The checksum is only checked once the whole entry has been read.
    int closed = unzCloseCurrentFile(zip_);
    ok = ok && written == d.uncompressedSize && closed == UNZ_OK;
    if (!ok) return Outcome::Failed;  // the temporary file goes with `out`
    return out->Commit(d.attributes, executable, d.times) ? Outcome::Written : Outcome::Failed;
  }

  const platform::Folder& base_;
  void* zip_;
  ExtractLimits limits_;
  std::uint64_t total_ = 0;
  std::vector<unsigned char> buffer_;  // decompressed data, one chunk at a time
  std::vector<char> nameBytes_;
  std::vector<unsigned char> extra_;
};

}  // namespace

int ExtractPayload(const std::wstring& targetFolder, const std::wstring& archive, const ExtractLimits& limits,
                   ExtractCounts* counts) {
  if (targetFolder.empty() || archive.empty()) return 0;
  platform::DWORD a = platform::GetFileAttributes(archive);
  if (a == platform::INVALID_FILE_ATTRIBUTES || (a & platform::FILE_ATTRIBUTE_DIRECTORY)) return 0;
  std::unique_ptr<platform::Folder> base = platform::Folder::Open(targetFolder, true);
  if (!base) return 0;
  Archive zip(unzOpen64(platform::WideToUtf8(archive).c_str()));
  if (!zip) return 0;
  unz_global_info64 global;
  if (unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK) return 0;

  Extractor extractor(*base, zip.get(), limits);
  for (std::uint64_t i = 0; i < global.number_entry; ++i) {
    int moved = i == 0 ? unzGoToFirstFile(zip.get()) : unzGoToNextFile(zip.get());
    if (moved != UNZ_OK) break;  // the central directory ends early: nothing more to find
    Count(counts, extractor.Entry(static_cast<int>(i)));
  }
  return 1;
}

}  // namespace installer
