// The extraction of a whole archive, in two steps:
//  1. every input is described in memory (the archive read through an in-memory stream, no
//     file): entry names are safe levels, refusals are links, devices or unsafe names, and the
//     declared sizes of what is left to write keep to the limits;
//  2. an input that leaves something to write, one in 32 of them by default (see OnDisk), is
//     extracted for real into a scratch folder in memory (/dev/shm), reused and emptied after
//     each input: nothing appears but the archive's
//     own names and the folders above them, no link, no temporary file of ours, nothing beside
//     the target folder, and no more bytes than the limits allow.
// Most inputs end after the first step, which needs no system call; that is what makes long runs
// possible (the real extraction costs about a hundred system calls per input).
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "archive_plan.h"
#include "payload_extract.h"
#include "platform/text.h"
#include "tests/fuzz/scratch_folder.h"

namespace {

const installer::ExtractLimits kLimits{std::uint64_t{64} << 10, std::uint64_t{256} << 10};

// ---- the input as a read-only archive in memory

struct Memory {
  const std::uint8_t* data;
  std::size_t size;
};
struct Cursor {
  const Memory* m;
  std::uint64_t pos;
};

// minizip reads headers a byte at a time through these: they carry no coverage of their own.
#define NO_COVERAGE __attribute__((no_sanitize("coverage")))

NO_COVERAGE voidpf MemOpen(voidpf opaque, const void*, int mode) {
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  return new Cursor{static_cast<const Memory*>(opaque), 0};
}
NO_COVERAGE uLong MemRead(voidpf, voidpf stream, void* buf, uLong size) {
  Cursor* c = static_cast<Cursor*>(stream);
  const std::uint64_t left = c->pos < c->m->size ? c->m->size - c->pos : 0;
  const uLong n = static_cast<uLong>(size < left ? size : left);
  if (n) std::memcpy(buf, c->m->data + c->pos, n);
  c->pos += n;
  return n;
}
NO_COVERAGE uLong MemWrite(voidpf, voidpf, const void*, uLong) { return 0; }
NO_COVERAGE ZPOS64_T MemTell(voidpf, voidpf stream) { return static_cast<Cursor*>(stream)->pos; }
NO_COVERAGE long MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  Cursor* c = static_cast<Cursor*>(stream);
  std::uint64_t base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? c->pos : c->m->size;
  // As a file: a position past the end may be set (reads there find nothing), a negative one not.
  if (offset > static_cast<std::uint64_t>(INT64_MAX) - base) return -1;
  c->pos = base + offset;
  return 0;
}
NO_COVERAGE int MemClose(voidpf, voidpf stream) {
  delete static_cast<Cursor*>(stream);
  return 0;
}
NO_COVERAGE int MemError(voidpf, voidpf) { return 0; }

unzFile OpenInMemory(Memory& m) {
  zlib_filefunc64_def io{MemOpen, MemRead, MemWrite, MemTell, MemSeek, MemClose, MemError, &m};
  return unzOpen2_64("memory", &io);
}

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "payload_extract_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

// ---- step 1: the description

bool PlainLevel(const std::wstring& l) {
  return !l.empty() && l != L"." && l != L".." && l.find_first_of(std::wstring(L"/\\\0", 3)) == std::wstring::npos;
}

struct Expected {
  std::set<std::string> paths;  // every name the extraction may create, levels joined with "/"
  std::size_t entries = 0;      // entries found, described or not
  int refused = 0;
  bool anythingToWrite = false;
};

Expected Describe(const std::vector<installer::PlannedEntry>& plan, const installer::ExtractCounts& counts) {
  Expected x;
  x.entries = plan.size() + static_cast<std::size_t>(counts.failed);
  std::uint64_t declared = 0;
  for (const installer::PlannedEntry& e : plan) {
    if (e.d.attributes & ~0x37u) Fail("attributes", std::to_string(e.d.attributes));
    if (e.outcome == installer::Outcome::Refused) {
      ++x.refused;
      continue;
    }
    if (e.d.kind != installer::EntryKind::Ordinary) Fail("link or device not refused", platform::WideToUtf8(e.d.name));
    if (e.outcome != installer::Outcome::Pending) continue;
    x.anythingToWrite = true;
    std::string path;
    for (const std::wstring& level : e.name.folders) {
      if (!PlainLevel(level)) Fail("folder level", platform::WideToUtf8(e.d.name));
      path += (path.empty() ? "" : "/") + platform::WideToUtf8(level);
      x.paths.insert(path);
    }
    if (!e.name.file.empty()) {
      if (!PlainLevel(e.name.file)) Fail("file level", platform::WideToUtf8(e.d.name));
      x.paths.insert(path + (path.empty() ? "" : "/") + platform::WideToUtf8(e.name.file));
    } else if (!e.isFolder) {
      Fail("file without a name", platform::WideToUtf8(e.d.name));
    }
    if (!e.isFolder) {
      if (e.d.uncompressedSize > kLimits.maxEntryBytes) Fail("entry over the limit", platform::WideToUtf8(e.d.name));
      declared += e.d.uncompressedSize;
    }
  }
  if (declared > kLimits.maxTotalBytes) Fail("declared sizes over the limit", std::to_string(declared));
  return x;
}

// ---- step 2: what the extraction left on disk

// The writer's temporary names: "." + name + ".part-" + this process's id + "-" + a counter.
bool IsOurTemporaryName(const std::string& n) {
  const std::string mark = ".part-" + std::to_string(::getpid()) + "-";
  const std::size_t at = n.rfind(mark);
  if (n.size() < 2 || n[0] != '.' || at == std::string::npos || at < 2) return false;
  const std::string counter = n.substr(at + mark.size());
  return !counter.empty() && counter.find_first_not_of("0123456789") == std::string::npos;
}

struct Found {
  int files = 0;
  std::uint64_t bytes = 0;
};

void Walk(const std::string& root, const std::string& rel, const Expected& x, Found& found) {
  const std::string dir = rel.empty() ? root : root + "/" + rel;
  DIR* d = ::opendir(dir.c_str());
  if (!d) Fail("unreadable folder", rel);
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    const std::string child = rel.empty() ? n : rel + "/" + n;
    const bool named = x.paths.count(child) != 0;
    if (IsOurTemporaryName(n) && !named) Fail("temporary file left behind", child);
    if (!named) Fail("name the archive does not hold", child);
    struct stat st;
    if (::lstat((root + "/" + child).c_str(), &st) != 0) Fail("vanished", child);
    if (S_ISLNK(st.st_mode)) Fail("symbolic link", child);
    if (S_ISDIR(st.st_mode)) {
      Walk(root, child, x, found);
    } else if (S_ISREG(st.st_mode)) {
      ++found.files;
      found.bytes += static_cast<std::uint64_t>(st.st_size);
    } else {
      Fail("neither file nor folder", child);
    }
  }
  ::closedir(d);
}

void ExtractForReal(const std::uint8_t* data, std::size_t size, const Expected& x) {
  const std::string& scratch = fuzzing::ScratchFolder("extract");
  const std::string archive = scratch + "/in.zip";
  const std::string target = scratch + "/target";
  FILE* f = std::fopen(archive.c_str(), "wb");
  if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) Fail("scratch folder", archive);

  installer::ExtractCounts counts;
  if (installer::ExtractPayload(platform::Utf8ToWide(target), platform::Utf8ToWide(archive), kLimits, &counts) != 1) {
    Fail("archive opened in memory but not from its file", archive);
  }
  const int total = counts.written + counts.refused + counts.kept + counts.failed;
  if (static_cast<std::size_t>(total) != x.entries || counts.refused != x.refused) {
    Fail("counts", std::to_string(total) + " of " + std::to_string(x.entries));
  }

  DIR* d = ::opendir(scratch.c_str());
  if (!d) Fail("scratch folder", scratch);
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != ".." && n != "in.zip" && n != "target") Fail("written beside the target", n);
  }
  ::closedir(d);

  Found found;
  Walk(target, "", x, found);
  if (found.files > counts.written) Fail("more files than written entries", std::to_string(found.files));
  if (found.bytes > kLimits.maxTotalBytes) Fail("output over the limit", std::to_string(found.bytes));
  fuzzing::EmptyFolder(target);
}

// Which inputs go on to the real extraction: one in DKMR_FUZZ_EXTRACT_EVERY (32 when unset; 1
// sends every input, as the corpus replay does), chosen by a hash of the bytes so that an input
// always takes the same way.
bool OnDisk(const std::uint8_t* data, std::size_t size) {
  static const std::uint64_t every = [] {
    const char* v = std::getenv("DKMR_FUZZ_EXTRACT_EVERY");
    const long n = v ? std::strtol(v, nullptr, 10) : 32;
    return static_cast<std::uint64_t>(n > 0 ? n : 32);
  }();
  std::uint64_t h = 1469598103934665603ull;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
  return h % every == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Memory m{data, size};
  unzFile zip = OpenInMemory(m);
  if (!zip) return 0;
  installer::ExtractCounts counts;
  const std::vector<installer::PlannedEntry> plan = installer::PlanArchive(zip, kLimits, &counts);
  unzClose(zip);
  const Expected x = Describe(plan, counts);
  if (x.anythingToWrite && OnDisk(data, size)) ExtractForReal(data, size, x);
  return 0;
}
