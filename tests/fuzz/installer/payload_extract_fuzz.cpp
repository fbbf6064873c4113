// Fuzzes the extraction of a whole archive: whatever the bytes, nothing is written outside the
// target folder and no temporary file is left behind.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "payload_extract.h"

namespace {

std::string g_scratch;

// Counts entries below `path`; aborts on a temporary file left behind.
void CheckTree(const std::string& path) {
  DIR* d = ::opendir(path.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    if (n.find(".part-") != std::string::npos) std::abort();
    std::string child = path + "/" + n;
    struct stat st;
    if (::lstat(child.c_str(), &st) == 0) {
      if (S_ISLNK(st.st_mode)) std::abort();  // the extractor never makes links
      if (S_ISDIR(st.st_mode)) CheckTree(child);
      ::chmod(child.c_str(), S_ISDIR(st.st_mode) ? 0755 : 0644);
    }
  }
  ::closedir(d);
}

void RemoveTree(const std::string& path) {
  DIR* d = ::opendir(path.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    std::string child = path + "/" + n;
    struct stat st;
    if (::lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      RemoveTree(child);
      ::rmdir(child.c_str());
    } else {
      ::unlink(child.c_str());
    }
  }
  ::closedir(d);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (g_scratch.empty()) {
    char tmpl[] = "/tmp/dkmr-extract-fuzz-XXXXXX";
    if (!::mkdtemp(tmpl)) std::abort();
    g_scratch = tmpl;
  }
  const std::string archive = g_scratch + "/in.zip";
  const std::string target = g_scratch + "/target";
  if (FILE* f = std::fopen(archive.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  installer::ExtractLimits limits;
  limits.maxEntryBytes = 1 << 20;
  limits.maxTotalBytes = 4 << 20;
  installer::ExtractPayload(std::wstring(target.begin(), target.end()), std::wstring(archive.begin(), archive.end()), limits);
  // Only the archive and the target may exist in the scratch folder.
  DIR* d = ::opendir(g_scratch.c_str());
  while (dirent* e = d ? ::readdir(d) : nullptr) {
    std::string n = e->d_name;
    if (n != "." && n != ".." && n != "in.zip" && n != "target") std::abort();
  }
  if (d) ::closedir(d);
  CheckTree(target);
  RemoveTree(target);
  return 0;
}
