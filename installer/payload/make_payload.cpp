// make_payload: builds the installer's payload archive.
//
//   make_payload <archive.zip> <entry name>=<file> ...
//
// Every entry lies at the top level of the archive, is deflated, made by a DOS host (version
// made by 20), carries the archive attribute and the file's modification time as a DOS time.
#include <zip.h>

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr unsigned kVersionMadeByDos = 20;  // host 0 (MS-DOS), format version 2.0
constexpr unsigned long kArchiveAttribute = 0x20;

// Packs local time into the DOS layout: years since 1980 in bits 25 and up, month in bits 21-24,
// day in 16-20, hour in 11-15, minute in 5-10, and seconds halved in 0-4, so 59 seconds is stored
// as 29.
unsigned long DosDateTime(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  if (tm.tm_year < 80) return (0u << 25) | (1u << 21) | (1u << 16);  // 1980-01-01 00:00
  return (static_cast<unsigned long>(tm.tm_year - 80) << 25) | (static_cast<unsigned long>(tm.tm_mon + 1) << 21) |
         (static_cast<unsigned long>(tm.tm_mday) << 16) | (static_cast<unsigned long>(tm.tm_hour) << 11) |
         (static_cast<unsigned long>(tm.tm_min) << 5) | (static_cast<unsigned long>(tm.tm_sec) / 2);
}

bool AddEntry(zipFile zip, const std::string& name, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  struct stat st;
  // Both the stream and stat must succeed; stat supplies the modification time.
  if (!in || ::stat(path.c_str(), &st) != 0) {
    std::fprintf(stderr, "make_payload: cannot read %s\n", path.c_str());
    return false;
  }
  zip_fileinfo info{};
  info.dosDate = DosDateTime(st.st_mtime);
  info.external_fa = kArchiveAttribute;
  // Negative window bits give raw deflate, as zip entries require. The version-made-by value marks
  // a DOS host, so readers take the external attribute as DOS bits.
  if (zipOpenNewFileInZip4_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_BEST_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                              kVersionMadeByDos, 0, 0) != ZIP_OK) {
    std::fprintf(stderr, "make_payload: cannot add %s\n", name.c_str());
    return false;
  }
  std::vector<char> buf(1 << 16);
  bool ok = true;
  // Reads in 64 KiB chunks until the stream ends; the last, shorter read still has gcount bytes to
  // write.
  while (ok && in) {
    in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
    std::streamsize n = in.gcount();
    if (n > 0) ok = zipWriteInFileInZip(zip, buf.data(), static_cast<unsigned>(n)) == ZIP_OK;
  }
  // The entry is closed even after a failed write, and a failed close also fails it. Reaching end
  // of file is expected; only bad() marks a read error.
  ok = zipCloseFileInZip(zip) == ZIP_OK && ok && !in.bad();
  if (!ok) std::fprintf(stderr, "make_payload: cannot write %s\n", name.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_payload <archive.zip> <entry name>=<file> ...\n");
    return 2;
  }
  std::string out = argv[1];
  // Writing under a temporary name and renaming at the end means an archive already at the output
  // path is replaced only by a complete one.
  std::string tmp = out + ".tmp";
  zipFile zip = zipOpen64(tmp.c_str(), APPEND_STATUS_CREATE);
  if (!zip) {
    std::fprintf(stderr, "make_payload: cannot create %s\n", tmp.c_str());
    return 1;
  }
  bool ok = true;
  for (int i = 2; i < argc && ok; ++i) {
    std::string arg = argv[i];
    std::size_t eq = arg.find('=');
    // Rejects a missing '=', an empty name, and a '/' or '\' before the '='; a separator after it
    // belongs to the file path.
    if (eq == std::string::npos || eq == 0 || arg.find_first_of("/\\") < eq) {
      std::fprintf(stderr, "make_payload: bad entry %s (want name=file, name without folders)\n", arg.c_str());
      ok = false;
      break;
    }
    ok = AddEntry(zip, arg.substr(0, eq), arg.substr(eq + 1));
  }
  // The archive is closed even when an entry failed, so the temporary file can then be removed.
  ok = zipClose(zip, nullptr) == ZIP_OK && ok;
  if (!ok || std::rename(tmp.c_str(), out.c_str()) != 0) {
    std::remove(tmp.c_str());
    return 1;
  }
  return 0;
}
