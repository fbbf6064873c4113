/*
 * Runs all registered benchmarks with a RatioReporter, which prints the normal table and then one
 * ratio line per listed pair, skipping any pair that lacks a result.
 */
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Time pairs use the /real_time names that UseRealTime gives; only the MD5 pair compares
  // throughput.
  RatioReporter reporter({
      {"md5 throughput, ours / OpenSSL (16 KiB blocks)", "BM_Md5_Ours", "BM_Md5_OpenSsl", true},
      {"fetch speed, FetchText (one client) / curl program", "BM_Fetch_FetchText/real_time",
       "BM_Fetch_CurlProgram/real_time", false},
      {"fetch speed, FetchText (new client) / curl program",
       "BM_Fetch_FetchTextNewClient/real_time", "BM_Fetch_CurlProgram/real_time", false},
      {"fetch speed, FetchText (one client) / libcurl easy handle", "BM_Fetch_FetchText/real_time",
       "BM_Fetch_LibcurlEasy/real_time", false},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
