// ovimg batch: a batch conversion from the command line, through the same library as the
// program's "Batch Processing" window.
#include <csignal>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "batch/batch_arguments.h"
#include "batch/batch_runner.h"
#include "batch/batch_texts.h"
#include "batch/source_files.h"
#include "commands.h"

namespace ovimg {
namespace {

// Set only while `run()` executes, so that a signal can abort the running batch. It is null before
// and after.
ovbatch::BatchRunner* g_runner = nullptr;
// Remembers the signal, so the exit code can report it after the run.
volatile std::sig_atomic_t g_signal = 0;

void onSignal(int signal) {
  g_signal = signal;
  if (g_runner) g_runner->abort();
}

// Exit code 2 stands for problems found before any file is processed.
int fail(const std::string& message) {
  std::fprintf(stderr, "ovimg batch: %s\n", message.c_str());
  return 2;
}

// The sources named on the line and in the list file.
bool collectSources(ovbatch::BatchCommand& command, std::vector<std::string>& files,
                    std::string& error) {
  std::vector<std::string> sources = command.sources;
  if (!command.filesFrom.empty()) {
    // "-" reads the list from standard input, which is not closed afterwards. The listed files
    // come after those named on the command line.
    std::FILE* list = command.filesFrom == "-" ? stdin : std::fopen(command.filesFrom.c_str(), "rb");
    if (!list) {
      error = "cannot read " + command.filesFrom;
      return false;
    }
    const std::vector<std::string> listed = ovbatch::readFileList(list, command.nullSeparated);
    if (list != stdin) std::fclose(list);
    sources.insert(sources.end(), listed.begin(), listed.end());
  }
  files = ovbatch::expandSources(sources, error);
  // Success is decided by `error` staying empty, not by the list being non-empty. An empty result
  // is handled by the caller.
  return error.empty();
}

}  // namespace

int batchCommand(int argc, char** argv) {
  // Help is given only when it is the sole argument; otherwise the parser sees it.
  if (argc == 1 && (std::string(argv[0]) == "--help" || std::string(argv[0]) == "-h")) {
    std::fputs(ovbatch::batchUsage(), stdout);
    return 0;
  }
  ovbatch::BatchCommand command;
  const std::string error = ovbatch::parseBatchArguments({argv, argv + argc}, command);
  if (!error.empty()) {
    std::fprintf(stderr, "ovimg batch: %s\n%s", error.c_str(), ovbatch::batchUsage());
    return 2;
  }
  std::vector<std::string> files;
  std::string problem;
  if (!collectSources(command, files, problem)) return fail(problem);
  if (files.empty()) return fail("no picture files to process");

  const std::string sourceFolder = ovbatch::commonFolder(files);
  ovbatch::BatchOptions& options = command.options;
  // With no destination given, the output goes to a new subfolder of the sources' common folder,
  // named after the local start time.
  if (options.destination.folder.empty()) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    options.destination.folder = sourceFolder + "/" + ovbatch::batchFolderName(local);
  }
  ovbatch::BatchRunner runner(options, files, sourceFolder);
  if (command.jobs > 0) runner.setJobs(command.jobs);
  runner.setLog(command.log);
  // Each start problem ends the command with exit code 2 before any file is written.
  switch (runner.prepare()) {
    case ovbatch::StartProblem::kNone: break;
    case ovbatch::StartProblem::kCannotCreateFolder:
      return fail(options.destination.folder + ": Cannot create folder at this location!");
    case ovbatch::StartProblem::kSameAsSource:
      return fail("Destination and Source Folders cannot be the same");
    case ovbatch::StartProblem::kCannotWriteLog: return fail("cannot write the log file");
  }

  // The handlers are installed only after prepare succeeds, so an interrupt during setup isn't
  // routed to the runner.
  g_runner = &runner;
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  const ovbatch::BatchSummary summary = runner.run();
  g_runner = nullptr;

  std::fprintf(stderr, "%d files written, %d failed%s%s\n%s\n", summary.written, summary.failed,
               summary.logPath.empty() ? "" : "; log: ", summary.logPath.c_str(),
               ovbatch::totalTimeText(summary.seconds).c_str());
  // Exit codes: 128 plus the signal number when interrupted (SIGINT, 2, gives 130); 1 when any
  // file failed or the batch was aborted; otherwise 0.
  if (g_signal) return 128 + g_signal;
  return summary.failed > 0 || summary.aborted ? 1 : 0;
}

}  // namespace ovimg
