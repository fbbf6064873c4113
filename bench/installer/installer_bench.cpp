// installer_bench: how fast the installer unpacks, next to Info-ZIP unzip in the same run.
//
//   installer_bench [archive MB (default 100)] [rounds (default 5)]
//
// 1. Builds an archive of at least the given size in the temporary folder from the system's own
//    program libraries (real program data, deflated), then unpacks it alternately with our
//    extraction and with `unzip -q -o`, each into a fresh folder, and reports the median
//    throughput of each (uncompressed bytes per second of wall time) and their ratio.
// 2. Runs the whole installer into fresh temporary homes (its usage reports go to a closed
//    local port, so no network time counts) and unzip of the installer's own payload, and
//    reports the median wall times and their ratio.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "payload_extract.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

int RunWait(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
  pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> a;
    for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::execvp(a[0], a.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Adds library files to the archive until it holds `minBytes` of compressed data.
std::uint64_t BuildArchive(const std::string& path, std::uint64_t minBytes) {
  std::vector<fs::path> files;
  for (const char* dir : {"/usr/lib/x86_64-linux-gnu", "/usr/bin", "/usr/lib"}) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_regular_file(ec) && !it->is_symlink(ec) && it->file_size(ec) > 4096) files.push_back(it->path());
    }
  }
  std::sort(files.begin(), files.end());
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  std::uint64_t uncompressed = 0;
  std::vector<char> buf(1 << 20);
  int n = 0;
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    if (!in) continue;
    std::string name = "lib" + std::to_string(n++ % 16) + "/" + f.filename().string();
    zip_fileinfo info{};
    info.external_fa = 0x20;
    zipOpenNewFileInZip4_64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0, -MAX_WBITS,
                            8, Z_DEFAULT_STRATEGY, nullptr, 0, 20, 0, 0);
    while (in) {
      in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
      if (in.gcount() > 0) {
        zipWriteInFileInZip(zf, buf.data(), static_cast<unsigned>(in.gcount()));
        uncompressed += static_cast<std::uint64_t>(in.gcount());
      }
    }
    zipCloseFileInZip(zf);
    struct stat st;
    if (n % 8 == 0 && ::stat(path.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_size) >= minBytes) break;
  }
  zipClose(zf, nullptr);
  return uncompressed;
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t archiveMb = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  char tmpl[] = "/tmp/dkmr-bench-XXXXXX";
  if (!::mkdtemp(tmpl)) return 1;
  const fs::path work = tmpl;
  const std::string archive = (work / "bench.zip").string();

  std::printf("building an archive of at least %llu MB in %s ...\n", static_cast<unsigned long long>(archiveMb), work.c_str());
  const std::uint64_t bytes = BuildArchive(archive, archiveMb << 20);
  std::printf("archive: %.1f MB, %.1f MB unpacked\n", fs::file_size(archive) / 1048576.0, bytes / 1048576.0);

  std::vector<double> ours, theirs;
  for (int r = 0; r < rounds; ++r) {
    fs::path a = work / ("ours" + std::to_string(r)), b = work / ("unzip" + std::to_string(r));
    auto t0 = Clock::now();
    installer::ExtractPayload(a.wstring(), fs::path(archive).wstring());
    auto t1 = Clock::now();
    RunWait({"unzip", "-q", "-o", archive, "-d", b.string()});
    auto t2 = Clock::now();
    ours.push_back(std::chrono::duration<double>(t1 - t0).count());
    theirs.push_back(std::chrono::duration<double>(t2 - t1).count());
    fs::remove_all(a);
    fs::remove_all(b);
  }
  const double mbs = bytes / 1048576.0;
  std::printf("extraction, median of %d: ours %.3f s (%.0f MB/s), unzip %.3f s (%.0f MB/s), ours/unzip throughput %.2fx\n",
              rounds, Median(ours), mbs / Median(ours), Median(theirs), mbs / Median(theirs), Median(theirs) / Median(ours));

  std::vector<double> setup, unzipPayload;
  for (int r = 0; r < rounds; ++r) {
    fs::path home = work / ("home" + std::to_string(r));
    fs::create_directories(home / "Desktop");
    auto t0 = Clock::now();
    RunWait({DKMR_SETUP}, {"HOME=" + home.string(), "DKMR_STANDIN_SECONDS=0", "DISPLAY="});
    auto t1 = Clock::now();
    RunWait({"unzip", "-q", "-o", DKMR_SETUP_PAYLOAD, "-d", (work / ("payload" + std::to_string(r))).string()});
    auto t2 = Clock::now();
    setup.push_back(std::chrono::duration<double>(t1 - t0).count());
    unzipPayload.push_back(std::chrono::duration<double>(t2 - t1).count());
  }
  std::printf("installer, median of %d: DkmrSetup %.1f ms, unzip of its payload %.1f ms, ratio %.2f\n", rounds,
              Median(setup) * 1000, Median(unzipPayload) * 1000, Median(setup) / Median(unzipPayload));
  fs::remove_all(work);
  return 0;
}
