// One file of a batch: load, the chosen steps and the save, with the log entries of each.
// Runs on a worker thread with the engine's per-call settings only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "batch/batch_options.h"

namespace ovbatch {

// Where a source's picture goes, decided for every file before the run starts.
struct PlannedFile {
  std::string source;   // path of the source file
  std::string logName;  // its name in the log: bare, or relative to the log's first line
  std::string output;   // full path of the output; empty when the save is refused
  bool overwrite = false;  // the output replaces a file that was there before the run
  std::string refusal;     // the log line of a refused save
};

struct FileOutcome {
  std::vector<std::string> lines;
  bool written = false;
};

// `showStep` receives the status texts ("Loading File" ... "Saving File").
FileOutcome processFile(const BatchOptions& options, const PlannedFile& file,
                        const std::function<void(const char*)>& showStep);

}  // namespace ovbatch
