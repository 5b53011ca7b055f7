// The command line of `ovimg batch`: one option per control of the window, read into the
// same options through the same choice rules.
#pragma once

#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "batch/batch_runner.h"

namespace ovbatch {

struct BatchCommand {
  BatchOptions options;
  std::vector<std::string> sources;  // files and folders, as given
  std::string filesFrom;             // a list of files, "-" for standard input
  bool nullSeparated = false;
  LogTarget log;
  int jobs = 0;                      // 0: one per core
};

// Reads `args` (the words after "batch") into `command`; returns an error message, empty
// when they are good.
std::string parseBatchArguments(const std::vector<std::string>& args, BatchCommand& command);

const char* batchUsage();

}  // namespace ovbatch
