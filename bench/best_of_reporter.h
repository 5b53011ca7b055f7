// The console report that also keeps the fastest round of each benchmark: on a shared
// machine interference only ever adds time.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

class BestOfReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      Best& b = best_[run.run_name.function_name];
      b.real = std::min(b.real, run.GetAdjustedRealTime());
      b.cpu = std::min(b.cpu, run.GetAdjustedCPUTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }
  struct Best {
    double real = std::numeric_limits<double>::infinity();
    double cpu = std::numeric_limits<double>::infinity();
  };
  Best best(const std::string& name) const {
    auto it = best_.find(name);
    return it == best_.end() ? Best{} : it->second;
  }

 private:
  std::map<std::string, Best> best_;
};
