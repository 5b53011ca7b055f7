/*
 * Runs a batch. prepare checks the destination, opens the log and plans every output; run then
 * hands files to worker threads, each taking the next index from a shared counter and calling
 * processFile. Outcomes are collected under one mutex and written to the log strictly in source
 * order, whatever order the workers finish in. Event callbacks are called from the worker threads.
 * An abort flag stops workers from taking new files: files already started finish, and the summary
 * counts the rest as not started.
 */
#include "batch/batch_runner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <thread>

#include "batch/batch_texts.h"
#include "batch_log.h"
#include "file_job.h"
#include "output_plan.h"
#include "ovengine/ovengine.h"

namespace ovbatch {

// Created only by a successful folder check in prepare; until then plan() returns an empty list.
struct BatchRunner::State {
  std::vector<PlannedFile> plan;
  BatchLog log;
  std::time_t started = 0;
  // Filled by the workers; written to the log in source order.
  std::mutex mutex;
  std::vector<FileOutcome> outcomes;
  std::vector<bool> done;
  size_t logged = 0;
  int written = 0;
  int failed = 0;
};

// Compares device and inode, so two spellings of one folder match; gives false when either path
// cannot be stat'ed, such as a destination not yet created.
bool sameFolder(const std::string& a, const std::string& b) {
  struct stat sa{}, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

BatchRunner::BatchRunner(BatchOptions options, std::vector<std::string> sources,
                         std::string sourceFolder)
    : options_(std::move(options)),
      sources_(std::move(sources)),
      source_folder_(std::move(sourceFolder)),
      jobs_(std::max(1u, std::thread::hardware_concurrency())) {}

BatchRunner::~BatchRunner() = default;

void BatchRunner::setJobs(int jobs) { jobs_ = std::max(1, jobs); }

const std::vector<PlannedFile>& BatchRunner::plan() const {
  static const std::vector<PlannedFile> none;
  return state_ ? state_->plan : none;
}

StartProblem BatchRunner::prepare() {
  const std::string& folder = options_.destination.folder;
  // Refused when the destination is the folder of any source, a bare file name counting as the
  // current folder; this is checked before any folder is created.
  for (const std::string& source : sources_) {
    const std::string parent = std::filesystem::path(source).parent_path().string();
    if (sameFolder(folder, parent.empty() ? "." : parent)) return StartProblem::kSameAsSource;
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // Errors from creation are ignored; what counts is that the folder exists afterwards and the
  // process can write into it and enter it.
  if (!std::filesystem::is_directory(folder, error) || ::access(folder.c_str(), W_OK | X_OK) != 0)
    return StartProblem::kCannotCreateFolder;

  // Made only after the folder checks pass, so a refused start leaves plan() empty and lets run()
  // call prepare again.
  state_ = std::make_unique<State>();
  state_->started = std::time(nullptr);
  std::tm local{};
  localtime_r(&state_->started, &local);
  bool opened = true;
  switch (log_.kind) {
    case LogTarget::kInDestination: opened = state_->log.createIn(folder, logFileName(local)); break;
    case LogTarget::kFile: opened = state_->log.appendTo(log_.path); break;
    case LogTarget::kStandardOutput: state_->log.toStandardOutput(); break;
    case LogTarget::kNone: break;
  }
  if (!opened) return StartProblem::kCannotWriteLog;
  state_->plan = planOutputs(sources_, source_folder_, options_);
  return StartProblem::kNone;
}

BatchSummary BatchRunner::run() {
  if (!state_ && prepare() != StartProblem::kNone) return {};
  State& s = *state_;
  const auto start = std::chrono::steady_clock::now();
  const size_t count = s.plan.size();
  s.outcomes.assign(count, {});
  s.done.assign(count, false);
  // The log begins with the source folder and a blank line; each file's block and the closing
  // totals are also preceded by a " " line.
  s.log.write({source_folder_, " "});

  std::atomic<size_t> next{0};
  auto work = [&] {
    // A failed step's picture is thrown away, so operations need not keep a copy to undo.
    OV_scratch_work_set(1);
    for (;;) {
      // Checked before an index is taken, so an abort lets files in progress finish and leaves
      // `next` at the number of files started.
      if (abort_.load(std::memory_order_relaxed)) break;
      const size_t i = next.fetch_add(1);
      if (i >= count) break;
      const int index = static_cast<int>(i);
      if (events_) events_->fileStarted(index);
      FileOutcome outcome = processFile(options_, s.plan[i], [&](const char* text) {
        if (events_) events_->stepShown(index, text);
      });
      const bool written = outcome.written;
      {
        std::lock_guard lock(s.mutex);
        (written ? s.written : s.failed)++;
        s.outcomes[i] = std::move(outcome);
        s.done[i] = true;
        // Flushes the finished prefix. With files 0, 1 and 2, if 2 finishes first it waits; when 0
        // finishes it is logged alone, and when 1 finishes it logs itself and then 2. Each flushed
        // outcome is cleared to free its lines.
        while (s.logged < count && s.done[s.logged]) {
          FileOutcome& ready = s.outcomes[s.logged++];
          ready.lines.insert(ready.lines.begin(), " ");
          s.log.write(ready.lines);
          ready = {};
        }
      }
      // Called outside the lock, so callbacks from different workers may run at the same time.
      if (events_) events_->fileFinished(index, written);
    }
  };
  // No more threads than files; with no files, no thread starts and only the header and the totals
  // are logged.
  const int workers = static_cast<int>(std::min<size_t>(static_cast<size_t>(jobs_), count));
  std::vector<std::thread> threads;
  for (int i = 0; i < workers; ++i) threads.emplace_back(work);
  for (std::thread& t : threads) t.join();

  BatchSummary summary;
  summary.written = s.written;
  summary.failed = s.failed;
  // Each worker's last fetch_add goes past the end, so `next` is clamped: 10 files fully run give
  // 0 not started, and an abort after 4 were taken gives 6.
  summary.notStarted = static_cast<int>(count - std::min(next.load(), count));
  summary.aborted = abort_.load();
  std::vector<std::string> closing{" ", format("%d files written, %d failed", s.written, s.failed)};
  if (summary.aborted) closing.push_back(format("Aborted: %d files not started", summary.notStarted));
  s.log.write(closing);
  summary.logPath = s.log.path();
  // Whole seconds of steady-clock time, with the remainder truncated.
  summary.seconds = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::steady_clock::now() - start).count();
  return summary;
}

}  // namespace ovbatch
