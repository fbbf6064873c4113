#pragma once
// A console reporter that, after the usual table, prints how pairs of benchmarks compare.
#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // By time: theirs / ours per iteration (how many times faster ours is). By throughput: ours /
  // theirs in bytes per second.
  struct Pair {
    std::string label;
    std::string ours;
    std::string theirs;
    bool byThroughput;
  };
  explicit RatioReporter(std::vector<Pair> pairs)
      : ConsoleReporter(OO_Tabular), m_pairs(std::move(pairs)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      double seconds = run.GetAdjustedRealTime();
      auto bytes = run.counters.find("bytes_per_second");
      m_time[run.benchmark_name()] = seconds;
      if (bytes != run.counters.end()) m_throughput[run.benchmark_name()] = bytes->second;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const Pair& p : m_pairs) {
      double ratio = 0;
      if (p.byThroughput) {
        if (!m_throughput.count(p.ours) || !m_throughput.count(p.theirs)) continue;
        ratio = m_throughput[p.ours] / m_throughput[p.theirs];
      } else {
        if (!m_time.count(p.ours) || !m_time.count(p.theirs)) continue;
        ratio = m_time[p.theirs] / m_time[p.ours];
      }
      GetOutputStream() << p.label << ": " << ratio << "\n";
    }
  }

 private:
  std::vector<Pair> m_pairs;
  std::map<std::string, double> m_time;
  std::map<std::string, double> m_throughput;
};
