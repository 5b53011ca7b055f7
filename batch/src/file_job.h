// One file of a batch: load, the chosen steps and the save, with the log entries of each.
// Runs on a worker thread with the engine's per-call settings only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "batch/planned_file.h"

namespace ovbatch {

struct FileOutcome {
  std::vector<std::string> lines;
  bool written = false;
};

// `showStep` receives the status texts ("Loading File" ... "Saving File").
FileOutcome processFile(const BatchOptions& options, const PlannedFile& file,
                        const std::function<void(const char*)>& showStep);

}  // namespace ovbatch
