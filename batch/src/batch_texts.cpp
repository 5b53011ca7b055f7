/*
 * Builds the texts of a batch: printf-style formatting into std::string, output and copy names,
 * the time-stamped names of the batch folder and log, and the time and progress lines.
 */
#include "batch/batch_texts.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "batch/target_formats.h"

namespace ovbatch {

// Measures with a first vsnprintf and writes with a second; va_copy is needed because the first
// pass uses up `args`. The size + 1 lets vsnprintf put its NUL in the string's terminator slot,
// and a negative length gives an empty string.
std::string format(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, pattern, args);
  va_end(args);
  std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
  std::vsnprintf(text.data(), text.size() + 1, pattern, again);
  va_end(again);
  return text;
}

std::string outputName(const std::string& sourceName, const FormatOptions& format,
                       const DestinationOptions& destination) {
  // A dot at position 0 is not an extension, so ".hidden" keeps its whole name as the stem.
  // Example: "photo.png" with JPEG and suffix "_s" gives "photo_s.jpg"; with the original format
  // it gives "photo_s.png".
  const size_t dot = sourceName.rfind('.');
  const bool hasExtension = dot != std::string::npos && dot > 0;
  const std::string stem = hasExtension ? sourceName.substr(0, dot) : sourceName;
  std::string extension;
  if (const TargetFormat* target = targetFormat(format.formatIndex))
    extension = target->extension;
  else if (hasExtension)
    extension = sourceName.substr(dot);
  const std::string& addition = destination.addition;
  return (destination.additionBefore ? addition + stem : stem + addition) + extension;
}

// Successive calls give "a.jpg", "Copy of a.jpg", "Copy (1) of a.jpg" and "Copy (2) of a.jpg".
// Only one character is read as the counter, and a non-digit there restarts the count at 2.
std::string copyName(const std::string& name) {
  static const std::string kCopyOf = "Copy of ";
  if (name.compare(0, kCopyOf.size(), kCopyOf) == 0)
    return "Copy (1) of " + name.substr(kCopyOf.size());
  if (name.size() >= 11 && name.compare(0, 6, "Copy (") == 0 && name.compare(7, 5, ") of ") == 0) {
    const char counter = name[6];
    const int next = std::isdigit(static_cast<unsigned char>(counter)) ? counter - '0' + 1 : 2;
    return format("Copy (%d) of %s", next, name.c_str() + 12);
  }
  return kCopyOf + name;
}

// Month and day are not padded, the year keeps two digits, and hour and minute are padded to two
// digits; the log name adds seconds and joins the time parts with hyphens.
std::string batchFolderName(const std::tm& t) {
  return format("Batch(%d_%d_%02d_%02d_%02d)", t.tm_mon + 1, t.tm_mday, t.tm_year % 100,
                t.tm_hour, t.tm_min);
}

std::string logFileName(const std::tm& t) {
  return format("Batch(%d_%d_%02d_%02d-%02d-%02d).log", t.tm_mon + 1, t.tm_mday, t.tm_year % 100,
                t.tm_hour, t.tm_min, t.tm_sec);
}

// 3725 seconds give "1 Hr. 2 Min. 5 Sec.".
std::string totalTimeText(long long seconds) {
  return format("Total Operation Time: %lld Hr. %lld Min. %lld Sec.", seconds / 3600,
                seconds / 60 % 60, seconds % 60);
}

// Elapsed time is floored before scaling: 30.7 s for 3 of 10 files gives 30 / 3 * 7 = 70, shown as
// 1 Min. 10 Sec.; with nothing done the estimate is 0.
std::string remainingTimeText(double elapsedSeconds, int done, int total) {
  const long long left =
      done > 0 ? std::llround(std::floor(elapsedSeconds) / done * (total - done)) : 0;
  if (left < 60) return format("Estimated Time Remaining %lld Sec.", left);
  return format("Estimated Time Remaining %lld Min. %lld Sec.", left / 60, left % 60);
}

// Rounded to the nearest percent: 1 of 3 gives "33 %", and a total of 0 gives "0 %".
std::string percentText(int done, int total) {
  return format("%ld %%", total > 0 ? std::lround(100.0 * done / total) : 0L);
}

}  // namespace ovbatch
