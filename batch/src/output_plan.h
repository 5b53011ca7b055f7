// The output of every source, decided in source order before any work starts, so that the
// names do not depend on which worker finishes first.
#pragma once

#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "file_job.h"

namespace ovbatch {

// The name a source has in the log: its path relative to `logFolder` when it lies below it,
// else its bare name.
std::string logNameOf(const std::string& source, const std::string& logFolder);

// Output names follow outputName(); a name planned for an earlier source, or taken by a file
// (without "Overwrite if file exists"), gives way to copyName(). An output that would replace
// a source file is refused.
std::vector<PlannedFile> planOutputs(const std::vector<std::string>& sources,
                                     const std::string& logFolder, const BatchOptions& options);

}  // namespace ovbatch
