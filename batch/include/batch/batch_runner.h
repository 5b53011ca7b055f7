// A batch run: the files in source order, one worker per core, each file's log entries
// written in source order as soon as it and the files before it are done.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "batch/planned_file.h"

namespace ovbatch {

// What a run reports while it goes; called on the workers' threads.
class BatchEvents {
 public:
  virtual ~BatchEvents() = default;
  virtual void fileStarted(int index) { (void)index; }
  // "Loading File", "Cropping Image", ... "Saving File".
  virtual void stepShown(int index, const char* text) { (void)index, (void)text; }
  virtual void fileFinished(int index, bool written) { (void)index, (void)written; }
};

// Where the log goes.
struct LogTarget {
  enum Kind { kInDestination, kFile, kStandardOutput, kNone };
  Kind kind = kInDestination;
  std::string path;  // kFile: appended to
};

struct BatchSummary {
  int written = 0;
  int failed = 0;
  int notStarted = 0;  // left by an abort
  bool aborted = false;
  std::string logPath;  // empty when no log file was written
  long long seconds = 0;
};

enum class StartProblem {
  kNone,
  kCannotCreateFolder,  // the destination cannot be made or written
  kSameAsSource,        // the destination is one of the source folders
  kCannotWriteLog,
};

class BatchRunner {
 public:
  // `sources` in the order they are processed; `sourceFolder` is the log's first line, and
  // sources below it are named relative to it.
  BatchRunner(BatchOptions options, std::vector<std::string> sources, std::string sourceFolder);
  ~BatchRunner();

  void setJobs(int jobs);  // at least 1; the default is one per core
  void setLog(LogTarget target) { log_ = std::move(target); }
  void setEvents(BatchEvents* events) { events_ = events; }

  // Makes the destination folder (with its parents), opens the log and plans the output
  // names. Nothing is written to the folder's pictures before run().
  StartProblem prepare();
  BatchSummary run();
  // From any thread or a signal handler: no file starts after this; files in flight finish.
  void abort() { abort_.store(true, std::memory_order_relaxed); }

  const std::vector<PlannedFile>& plan() const;

 private:
  struct State;
  BatchOptions options_;
  std::vector<std::string> sources_;
  std::string source_folder_;
  int jobs_;
  LogTarget log_;
  BatchEvents* events_ = nullptr;
  std::atomic<bool> abort_{false};
  std::unique_ptr<State> state_;
};

// True when the two paths name the same folder (device and inode).
bool sameFolder(const std::string& a, const std::string& b);

}  // namespace ovbatch
