// Where a source's picture goes, decided for every file before a run starts.
#pragma once

#include <string>

namespace ovbatch {

struct PlannedFile {
  std::string source;      // path of the source file
  std::string logName;     // its name in the log: bare, or relative to the log's first line
  std::string output;      // full path of the output; empty when the save is refused
  bool overwrite = false;  // the output replaces a file that was there before the run
  std::string refusal;     // the log line of a refused save
};

}  // namespace ovbatch
