// Our MD5 against OpenSSL's on 16 KiB blocks.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <string>

#include "common/md5.h"

namespace {

const std::string& Block() {
  // Built once on first use: 16 KiB from a fixed-seed linear congruential generator, so every run
  // hashes the same varied bytes.
  static const std::string block = [] {
    std::string b(16 * 1024, '\0');
    unsigned x = 12345;
    // The char cast keeps bits 16 to 23 of the new state.
    for (char& c : b) c = static_cast<char>((x = x * 1103515245 + 12345) >> 16);
    return b;
  }();
  return block;
}

void BM_Md5_Ours(benchmark::State& state) {
  const std::string& block = Block();
  for (auto _ : state) {
    Md5::Digest d = Md5::Of(block);
    benchmark::DoNotOptimize(d);
  }
  // RatioReporter reads this as bytes_per_second; for example, 1000 iterations record 16,384,000
  // bytes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * block.size()));
}
BENCHMARK(BM_Md5_Ours);

void BM_Md5_OpenSsl(benchmark::State& state) {
  const std::string& block = Block();
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  const EVP_MD* md = EVP_md5();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned size = 0;
  for (auto _ : state) {
    // Re-initialising the one context makes each iteration a whole digest, while the context's
    // allocation stays outside the timed loop.
    EVP_DigestInit_ex(ctx, md, nullptr);
    EVP_DigestUpdate(ctx, block.data(), block.size());
    EVP_DigestFinal_ex(ctx, digest, &size);
    benchmark::DoNotOptimize(digest);
  }
  EVP_MD_CTX_free(ctx);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * block.size()));
}
BENCHMARK(BM_Md5_OpenSsl);

// The whole text path of a usage record: GBK conversion, digest, hex.
void BM_Md5Text_Record(benchmark::State& state) {
  // No bytes counter is set for this case, so it prints only times and takes part in no ratio.
  const std::wstring record =
      L"dkmr|玩家123|4|159372|||||00-1A-2B-3C-4D-5E|1700000000Tq7#vLw2!Rn9";
  for (auto _ : state) {
    std::wstring hex = Md5Text(record);
    benchmark::DoNotOptimize(hex);
  }
}
BENCHMARK(BM_Md5Text_Record);

}  // namespace
