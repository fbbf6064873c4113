// The cost of reading static.ini, as the installer writes it (nine keys in one section, after a
// few lines of another section), from a fresh folder:
//   Start:                  LoadSettings on a later start (its five reads);
//   KeyReads/25:            25 key reads in a row, the keys of the file in turn;
//   RewriteThenKeyReads/N:  the file written anew from outside, then N key reads (the reads of
//                           a file changed moments ago, as in the settings fuzz target).
// For the first two the file was last written a few seconds before, as at a start, where the
// installer wrote it long before: setting up waits that long once.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/profile.h"
#include "shell/settings.h"

namespace fs = std::filesystem;

namespace {

const char kFile[] =
    "[other]\r\nname=value\r\n; a comment\r\n\r\n"
    "[dkmr]\r\nkey=\r\nuid=1234567\r\nstart=1\r\ngid=355\r\nInstall=\r\nDName=\r\n"
    "hotkey=121\r\nhotName=F10\r\nfilename=dkmr_1234567_7654321.exe\r\n";
const wchar_t* const kKeys[] = {L"key", L"uid", L"start", L"gid", L"Install", L"DName", L"hotkey", L"hotName",
                                L"filename"};

class SettingsFile {
 public:
  explicit SettingsFile(bool aged) {
    std::string tmpl = (fs::temp_directory_path() / "dkmr-settingsbench-XXXXXX").string();
    folder_ = ::mkdtemp(tmpl.data()) ? tmpl : "";
    file_ = folder_ / "static.ini";
    Write();
    if (aged) std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  }
  ~SettingsFile() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  void Write() const { std::ofstream(file_, std::ios::binary | std::ios::trunc) << kFile; }
  std::wstring path() const { return file_.wstring(); }

 private:
  fs::path folder_;
  fs::path file_;
};

void BM_Start(benchmark::State& state) {
  static const SettingsFile file(/*aged=*/true);
  const std::wstring path = file.path();
  for (auto _ : state) {
    LauncherSettings s = LoadSettings(path);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_Start);

void KeyReads(const std::wstring& path, int reads) {
  for (int i = 0; i < reads; ++i) {
    std::wstring v = platform::GetPrivateProfileString(L"dkmr", kKeys[i % std::size(kKeys)], L"", path);
    benchmark::DoNotOptimize(v);
  }
}

void BM_KeyReads(benchmark::State& state) {
  static const SettingsFile file(/*aged=*/true);
  const std::wstring path = file.path();
  const int reads = static_cast<int>(state.range(0));
  for (auto _ : state) KeyReads(path, reads);
  state.counters["reads"] = reads;
}
BENCHMARK(BM_KeyReads)->Arg(25);

void BM_RewriteThenKeyReads(benchmark::State& state) {
  const SettingsFile file(/*aged=*/false);
  const std::wstring path = file.path();
  const int reads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    file.Write();
    KeyReads(path, reads);
  }
  state.counters["reads"] = reads;
}
BENCHMARK(BM_RewriteThenKeyReads)->Arg(1)->Arg(25);

}  // namespace
