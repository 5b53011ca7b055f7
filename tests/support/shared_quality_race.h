// Work that takes its settings per call must not see the engine's shared JPEG quality: the
// work runs on several threads at once while another thread keeps changing that quality.
#pragma once

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "ovengine/ovengine.h"

namespace ovtest {

// Runs `sameAsAlone(thread)` `rounds` times on each of `threads` threads, while the shared
// quality changes; returns, per thread, how often it gave another result than alone. The
// shared quality is 90 again afterwards.
inline std::vector<int> mismatchesWhileSharedQualityChanges(
    int threads, int rounds, const std::function<bool(int thread)>& sameAsAlone) {
  std::atomic<bool> done{false};
  std::vector<int> mismatches(static_cast<size_t>(threads), 0);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      for (int round = 0; round < rounds; ++round)
        if (!sameAsAlone(t)) ++mismatches[static_cast<size_t>(t)];
    });
  std::thread setter([&] {
    for (int q = 1; !done; q = q % 100 + 1) IG_save_JPEG_quality_set(q);
  });
  for (std::thread& w : workers) w.join();
  done = true;
  setter.join();
  IG_save_JPEG_quality_set(90);
  return mismatches;
}

}  // namespace ovtest
