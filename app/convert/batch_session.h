// One opening of the batch window without its widgets: the files the explorer list offered,
// the options the controls set, the destination and its rules, "Include Log File", and the
// runs on a thread of their own whose progress comes back to this object's thread as signals.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

#include "batch/batch_options.h"
#include "batch/batch_runner.h"

namespace ovfiles {
class FileListIndex;
}
namespace ovsettings {
class RegStore;
}

namespace ovconvert {

// The explorer list as the window opened over it.
struct BatchSourceList {
  QString folder;        // without a trailing slash
  QStringList files;     // display order, folders already removed
  QList<bool> selected;  // one flag per file
};

// The list's files in display order with their selection; folders are left out.
BatchSourceList sourcesFrom(const ovfiles::FileListIndex& list, const QString& folder);

// What the window's controls show for `options`: which are enabled and the captions that
// follow the choices.
struct BatchControlState {
  bool cropTopLeft = true;        // off with "Center Crop"
  QString cropWidthCaption;       // "Width", or "Right" with "Specified Dimensions"
  QString cropHeightCaption;      // "Height", or "Bottom"
  bool sizeWidth = true;          // "&Use Width && Height" and "Maintain W&idth"
  bool sizeHeight = true;         // "&Use Width && Height" and "Maintain Heigh&t"
  bool fillAndDontExpand = true;  // only with "&Use Width && Height"
  bool fillColour = false;        // only while "&Fill Unused Area" counts
  bool methods = false;           // only when resizing and resampling
  bool depth = true;              // off while the TIFF compression fixes the depth
  bool jpegPage = false;
  bool tiffPage = false;
  bool process = false;  // at least one operation
};
BatchControlState controlState(const ovbatch::BatchOptions& options);

// How a run ended.
struct BatchResult {
  int written = 0;
  int failed = 0;
  int notStarted = 0;  // left by "Abort"
  bool aborted = false;
  QString logPath;    // empty when no log file was written
  QString totalTime;  // "Total Operation Time: 0 Hr. 0 Min. 3 Sec."
};

class BatchSession : public QObject {
  Q_OBJECT

 public:
  enum class StartResult {
    kStarted,
    kRunning,             // a run is going already
    kCannotCreateFolder,  // the destination cannot be made or written
    kSameAsSource,
    kCannotWriteLog,
  };

  // Reads "Include Log File" from `store` and sets the default destination.
  BatchSession(BatchSourceList sources, ovsettings::RegStore& store, QObject* parent = nullptr);
  // Closes the opening if close() was not called.
  ~BatchSession() override;

  // Every choice of the window; the controls write into it and the choice rules keep it whole.
  ovbatch::BatchOptions options;

  const BatchSourceList& sources() const { return sources_; }
  const QString& sourceFolder() const { return sources_.folder; }
  // The selected files if any is selected, else all of them, as absolute paths. The rows of
  // the signals count in this list.
  QStringList filesToProcess() const;

  // "Batch(m_d_yy_hh_mm)" inside the source folder, or inside the home folder when the source
  // is on a CD or DVD, which cannot be written.
  static QString defaultDestination(const QString& sourceFolder, bool optical, const std::tm& now);
  QString destination() const;
  // The user's pick. The source folder itself (also through a link) is refused: false, and
  // the destination becomes the source folder's "Batch".
  bool setDestination(const QString& folder);
  bool destinationChangedByUser() const { return destination_changed_; }
  static QString sameFolderText() {
    return QStringLiteral("Destination and Source Folders cannot be the same");
  }

  bool sourceIsOptical() const { return optical_; }
  // Before a run: the source is on a CD and the default destination was kept.
  bool needsOpticalWarning() const { return optical_ && !destination_changed_; }
  QString opticalWarningText() const;

  bool includeLog() const { return include_log_; }
  void setIncludeLog(bool on) { include_log_ = on; }

  // Worker threads of the next runs; 0 for one per core.
  void setJobs(int jobs) { jobs_ = jobs; }

  // Prepares the destination and the log, then runs on a thread of its own.
  StartResult start();
  // The message box text of a start that failed; empty for kStarted and kRunning.
  static QString startProblemText(StartResult result);
  // No file starts after this; the ones in flight finish.
  void abort();
  bool isRunning() const { return running_; }

  // The progress bar: twice the files of the run, one step as a file starts and one as it ends.
  int progressMaximum() const { return 2 * total_; }
  int progressValue() const { return steps_; }

  // The log of the last run, empty before one wrote a log.
  const QString& lastLogPath() const { return last_log_; }
  bool lastLogExists() const;

  // Aborts and waits for a run, stores "Include Log File" and, when it is unticked, deletes
  // the logs of this opening's runs. Only the first call does anything.
  void close();

 Q_SIGNALS:
  void fileStarted(int row);
  // "Loading File", "Cropping Image", ... "Saving File".
  void stepShown(int row, const QString& text);
  void fileFinished(int row, bool written);
  void progressChanged(int value, int maximum);
  // "Estimated Time Remaining 4 Sec." and "40 %", after each file.
  void timesShown(const QString& remaining, const QString& percent);
  void finished(const ovconvert::BatchResult& result);

 private:
  class Relay;

  // On this object's thread, posted from the workers.
  void onFileStarted(int row);
  void onStep(int row, const QString& text);
  void onFileFinished(int row, bool written);
  // Also from close(), after the thread was joined; only the first call counts.
  void onFinished();
  void join();

  BatchSourceList sources_;
  ovsettings::RegStore& store_;
  bool optical_ = false;
  bool destination_changed_ = false;
  bool include_log_ = true;
  bool closed_ = false;
  int jobs_ = 0;

  std::unique_ptr<Relay> relay_;
  std::unique_ptr<ovbatch::BatchRunner> runner_;
  std::thread thread_;
  ovbatch::BatchSummary summary_;  // written by the run's thread before it ends
  bool running_ = false;
  int total_ = 0;
  int steps_ = 0;
  int done_ = 0;
  std::chrono::steady_clock::time_point started_;
  QString last_log_;
  QStringList logs_;  // every log this opening wrote
};

}  // namespace ovconvert
