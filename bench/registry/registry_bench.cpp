// Reading back and writing into a registry store of a given shape, through the registry
// functions (the store file is read, and for a write written, on every call).
//   Deep/N:  one chain of N levels ("Software\L0\L1\..."), the bottom key read or written.
//   Wide/N:  N keys side by side under one parent, the last one read or written.
// Counters: the store's size in bytes, and seconds per 10^9 store bytes (flat when the cost is
// proportional to the store's size).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/registry.h"
#include "posix/registry_document.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// A store of the shape in a fresh settings folder; returns the path of its bottom (or last) key.
class Store {
 public:
  Store(bool deep, int n) {
    std::string tmpl = (fs::temp_directory_path() / "dkmr-regbench-XXXXXX").string();
    folder_ = ::mkdtemp(tmpl.data()) ? tmpl : "";
    ::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    RegistryDocument doc;
    std::wstring path = L"Software";
    for (int i = 0; i < n; ++i) {
      std::wstring key = deep ? (path += L"\\L" + std::to_wstring(i)) : L"Software\\K" + std::to_wstring(i);
      RegistryDocument::SetValue(doc.Create(key, nullptr), RegistryValue{L"v", 1, L"value", 0});
      last_ = key;
    }
    fs::create_directories(folder_ / "dkmr-registry");
    std::ofstream(folder_ / "dkmr-registry" / "HKEY_CURRENT_USER.reg", std::ios::binary) << doc.Serialize();
    bytes_ = fs::file_size(folder_ / "dkmr-registry" / "HKEY_CURRENT_USER.reg");
  }
  ~Store() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  const std::wstring& last() const { return last_; }
  double bytes() const { return static_cast<double>(bytes_); }

 private:
  fs::path folder_;
  std::wstring last_;
  std::uintmax_t bytes_ = 0;
};

void Counters(benchmark::State& state, const Store& store) {
  state.counters["store_bytes"] = store.bytes();
  state.counters["sec_per_GB"] = benchmark::Counter(store.bytes() * 1e-9,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Read(benchmark::State& state, bool deep) {
  Store store(deep, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, store.last(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
      state.SkipWithError("key not found");
      break;
    }
    std::wstring value;
    RegQueryStringValue(key, L"v", &value);
    RegCloseKey(key);
    benchmark::DoNotOptimize(value);
  }
  Counters(state, store);
}

void Write(benchmark::State& state, bool deep) {
  Store store(deep, static_cast<int>(state.range(0)));
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, store.last(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    state.SkipWithError("store not writable");
    return;
  }
  const std::wstring text = L"changed";
  for (auto _ : state) {
    RegSetValueEx(key, L"v", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                  static_cast<DWORD>(text.size() * sizeof(wchar_t)));
  }
  RegCloseKey(key);
  Counters(state, store);
}

void BM_Registry_Read_Deep(benchmark::State& s) { Read(s, true); }
void BM_Registry_Write_Deep(benchmark::State& s) { Write(s, true); }
void BM_Registry_Read_Wide(benchmark::State& s) { Read(s, false); }
void BM_Registry_Write_Wide(benchmark::State& s) { Write(s, false); }

BENCHMARK(BM_Registry_Read_Deep)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Registry_Write_Deep)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Registry_Read_Wide)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Registry_Write_Wide)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
