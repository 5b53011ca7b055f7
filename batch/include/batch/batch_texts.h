// Names and texts of a batch run: the output file name, the copy name that avoids an existing
// file, the default destination and log names, and the times shown in the status bar.
#pragma once

#include <ctime>
#include <string>

#include "batch/batch_options.h"

namespace ovbatch {

// The output file name (no folder) for the source file `sourceName`: its name without the
// extension, the addition before or after it, and the target format's extension, or the
// source's own for "Original Format".
std::string outputName(const std::string& sourceName, const FormatOptions& format,
                       const DestinationOptions& destination);

// "Copy of x" -> "Copy (1) of x"; "Copy (n) of x" with one character n -> n + 1 (a character
// that is not a digit counts as 1); anything else -> "Copy of " in front.
std::string copyName(const std::string& name);

// "Batch(3_7_25_14_05)": the default destination folder's name.
std::string batchFolderName(const std::tm& time);
// "Batch(3_7_25_14-05-09).log"
std::string logFileName(const std::tm& time);

// "Total Operation Time: 1 Hr. 2 Min. 3 Sec."
std::string totalTimeText(long long seconds);
// "Estimated Time Remaining 59 Sec.", from 60 s "Estimated Time Remaining 1 Min. 0 Sec.":
// the elapsed seconds per file done times the files left, rounded.
std::string remainingTimeText(double elapsedSeconds, int done, int total);
// "%d %%" of the files done.
std::string percentText(int done, int total);

// printf into a std::string.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

}  // namespace ovbatch
