/*
 * Holds one batch conversion's source files and options, runs the conversion on a worker thread
 * and reports its progress on the session's own thread. start() checks the files and destination
 * through a BatchRunner and then runs it on thread_. The runner's events go through Relay, which
 * queues each one as a call on the session, and the on… handlers turn them into signals with a
 * step count and a time estimate. When the worker returns it queues onFinished, which joins the
 * thread and emits finished with a BatchResult. close() stops any run, saves the include-log
 * setting and, when logs are not kept, deletes every log the session wrote.
 */
#include "convert/batch_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QSignalBlocker>
#include <string>
#include <vector>

#include "batch/batch_runner.h"
#include "batch/batch_texts.h"
#include "batch/choice_rules.h"
#include "batch/target_formats.h"
#include "files/file_list_index.h"
#include "platform/error_texts.h"
#include "platform/volume_service.h"
#include "settings/reg_store.h"

namespace ovconvert {
namespace {

// The settings section and key that hold the include-log flag.
const QString kSection = QStringLiteral("BatchProcess");
const QString kLogFile = QStringLiteral("LogFile");

std::string encoded(const QString& path) {
  // Converts to the local file-system encoding, the byte form the batch code takes for paths.
  return QFile::encodeName(path).toStdString();
}

QString withoutTrailingSlash(QString folder) {
  while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  return folder;
}

QString inside(const QString& folder, const QString& name) {
  // Avoids a double slash, so "/" plus "x" gives "/x".
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString absoluteClean(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The same folder by device and inode; a folder that does not exist yet can only be the
// same by its path.
bool isSameFolder(const QString& a, const QString& b) {
  return ovbatch::sameFolder(encoded(a), encoded(b)) || absoluteClean(a) == absoluteClean(b);
}

}  // namespace

// Folder rows are skipped, and files and selected stay parallel: entry i of one belongs to entry i
// of the other.
BatchSourceList sourcesFrom(const ovfiles::FileListIndex& list, const QString& folder) {
  BatchSourceList sources;
  sources.folder = withoutTrailingSlash(folder);
  for (int row = 0; row < list.count(); ++row) {
    if (list.isFolder(row)) continue;
    sources.files << list.path(row);
    sources.selected << list.isSelected(row);
  }
  return sources;
}

BatchControlState controlState(const ovbatch::BatchOptions& o) {
  using namespace ovbatch;
  BatchControlState state;
  // In Specified Dimensions mode the last two boxes hold Right and Bottom instead of Width and
  // Height.
  const bool margins = o.crop.mode == CropMode::kSpecifiedDimensions;
  state.cropTopLeft = !o.crop.center;
  state.cropWidthCaption = margins ? QStringLiteral("Right") : QStringLiteral("Width");
  state.cropHeightCaption = margins ? QStringLiteral("Bottom") : QStringLiteral("Height");
  const SizeRule rule = o.resize.rule;
  state.sizeWidth = rule == SizeRule::kWidthAndHeight || rule == SizeRule::kWidth;
  state.sizeHeight = rule == SizeRule::kWidthAndHeight || rule == SizeRule::kHeight;
  state.fillAndDontExpand = rule == SizeRule::kWidthAndHeight;
  // The colour button is enabled only under the width-and-height rule with Fill on; Maintain Width
  // disables it even when fill is set.
  state.fillColour = state.fillAndDontExpand && o.resize.fill;
  state.methods = o.resize.mode != ResizeMode::kNone && o.resize.resample;
  state.depth = !depthLocked(o.format);
  state.jpegPage = o.format.formatIndex == kJpegIndex;
  state.tiffPage = o.format.formatIndex == kTiffIndex;
  state.process = canProcess(o);
  return state;
}

// Hands the workers' events to the session's thread. Texts are copied on the worker, since
// the runner's buffers do not outlive the call.
class BatchSession::Relay : public ovbatch::BatchEvents {
 public:
  explicit Relay(BatchSession* session) : session_(session) {}

  void fileStarted(int index) override {
    post([s = session_, index] { s->onFileStarted(index); });
  }
  void stepShown(int index, const char* text) override {
    // The text is copied into a QString here, on the worker, before the call is queued.
    post([s = session_, index, t = QString::fromUtf8(text)] { s->onStep(index, t); });
  }
  void fileFinished(int index, bool written) override {
    post([s = session_, index, written] { s->onFileFinished(index, written); });
  }

 private:
  template <class Call>
  void post(Call call) {
    // A queued connection runs the call in the session's thread event loop, not on the worker.
    QMetaObject::invokeMethod(session_, std::move(call), Qt::QueuedConnection);
  }

  BatchSession* session_;
};

BatchSession::BatchSession(BatchSourceList sources, ovsettings::RegStore& store, QObject* parent)
    : QObject(parent), sources_(std::move(sources)), store_(store) {
  sources_.folder = withoutTrailingSlash(sources_.folder);
  while (sources_.selected.size() < sources_.files.size()) sources_.selected << false;
  // On an optical source the default destination goes under the home folder; otherwise it goes
  // inside the source folder, named from the current local time.
  optical_ =
      ovplatform::VolumeService::volumeOf(sources_.folder).type == ovplatform::Volume::kOptical;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  options.destination.folder = encoded(defaultDestination(sources_.folder, optical_, local));
  // Include-log defaults to true when nothing is stored.
  include_log_ = store_.readBoolean(ovsettings::RegStore::sectionPath(kSection), kLogFile, true);
}

BatchSession::~BatchSession() {
  // Whoever listened may be half gone already.
  const QSignalBlocker quiet(this);
  close();
  abort();
  join();
}

QStringList BatchSession::filesToProcess() const {
  // With nothing selected, every file is processed. With selected set to [false, true, false],
  // only the second file is.
  const bool anySelected = sources_.selected.contains(true);
  const QDir folder(sources_.folder);
  QStringList files;
  for (int i = 0; i < sources_.files.size(); ++i)
    if (!anySelected || sources_.selected[i]) files << folder.absoluteFilePath(sources_.files[i]);
  return files;
}

QString BatchSession::defaultDestination(const QString& sourceFolder, bool optical,
                                         const std::tm& now) {
  const QString base = optical ? QDir::homePath() : sourceFolder;
  return inside(base, QString::fromStdString(ovbatch::batchFolderName(now)));
}

QString BatchSession::destination() const {
  return QFile::decodeName(QByteArray::fromStdString(options.destination.folder));
}

bool BatchSession::setDestination(const QString& folder) {
  // Marked as changed even when the choice is redirected.
  destination_changed_ = true;
  if (isSameFolder(folder, sources_.folder)) {
    // A destination equal to the source is replaced by a "Batch" folder inside the source, and
    // false is returned.
    options.destination.folder = encoded(inside(sources_.folder, QStringLiteral("Batch")));
    return false;
  }
  options.destination.folder = encoded(absoluteClean(folder));
  return true;
}

QString BatchSession::opticalWarningText() const {
  return QStringLiteral(
             "The source drive is a CD ROM.\rThe destination has been set to \"%1\"\rPress OK to "
             "continue or Cancel to change the directory.")
      .arg(destination());
}

BatchSession::StartResult BatchSession::start() {
  if (running_) return StartResult::kRunning;
  const QStringList files = filesToProcess();
  std::vector<std::string> paths;
  paths.reserve(static_cast<size_t>(files.size()));
  for (const QString& file : files) paths.push_back(encoded(file));

  // Joins any earlier worker before replacing runner_, since that thread holds a raw pointer to
  // the old runner.
  join();
  runner_ =
      std::make_unique<ovbatch::BatchRunner>(options, std::move(paths), encoded(sources_.folder));
  // The job count is passed only when one has been set above 0.
  if (jobs_ > 0) runner_->setJobs(jobs_);
  // One Relay is made per session and reused by each run.
  if (!relay_) relay_ = std::make_unique<Relay>(this);
  runner_->setEvents(relay_.get());
  // On any prepare failure the runner is dropped and no thread starts.
  switch (runner_->prepare()) {
    case ovbatch::StartProblem::kNone:
      break;
    case ovbatch::StartProblem::kCannotCreateFolder:
      runner_.reset();
      return StartResult::kCannotCreateFolder;
    case ovbatch::StartProblem::kSameAsSource:
      runner_.reset();
      return StartResult::kSameAsSource;
    case ovbatch::StartProblem::kCannotWriteLog:
      runner_.reset();
      return StartResult::kCannotWriteLog;
  }

  total_ = static_cast<int>(files.size());
  // steps_ rises once when a file starts and once when it finishes, so each file adds two steps.
  steps_ = 0;
  done_ = 0;
  summary_ = {};
  started_ = std::chrono::steady_clock::now();
  running_ = true;
  Q_EMIT progressChanged(steps_, progressMaximum());
  thread_ = std::thread([this, runner = runner_.get()] {
    // summary_ is written on the worker; onFinished reads it only after join(), so the read sees
    // the finished value.
    summary_ = runner->run();
    QMetaObject::invokeMethod(
        this, [this] { onFinished(); }, Qt::QueuedConnection);
  });
  return StartResult::kStarted;
}

QString BatchSession::startProblemText(StartResult result) {
  switch (result) {
    case StartResult::kCannotCreateFolder:
    case StartResult::kCannotWriteLog:
      // Folder and log failures share one program error text; kStarted and kRunning give an empty
      // string.
      return ovplatform::programErrorText(200);
    case StartResult::kSameAsSource:
      return sameFolderText();
    case StartResult::kStarted:
    case StartResult::kRunning:
      break;
  }
  return {};
}

void BatchSession::abort() {
  if (running_ && runner_) runner_->abort();
}

bool BatchSession::lastLogExists() const {
  return !last_log_.isEmpty() && QFileInfo::exists(last_log_);
}

void BatchSession::onFileStarted(int row) {
  // Queued events that arrive after the run has ended are dropped.
  if (!running_) return;
  ++steps_;
  Q_EMIT fileStarted(row);
  Q_EMIT progressChanged(steps_, progressMaximum());
}

void BatchSession::onStep(int row, const QString& text) {
  if (running_) Q_EMIT stepShown(row, text);
}

void BatchSession::onFileFinished(int row, bool written) {
  if (!running_) return;
  ++steps_;
  ++done_;
  Q_EMIT fileFinished(row, written);
  Q_EMIT progressChanged(steps_, progressMaximum());
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  Q_EMIT timesShown(QString::fromStdString(ovbatch::remainingTimeText(elapsed, done_, total_)),
                    QString::fromStdString(ovbatch::percentText(done_, total_)));
}

void BatchSession::onFinished() {
  if (!running_) return;  // close() finished it already
  // The worker is joined before summary_ is read.
  join();
  running_ = false;
  runner_.reset();
  BatchResult result;
  result.written = summary_.written;
  result.failed = summary_.failed;
  result.notStarted = summary_.notStarted;
  result.aborted = summary_.aborted;
  result.logPath = QFile::decodeName(QByteArray::fromStdString(summary_.logPath));
  result.totalTime = QString::fromStdString(ovbatch::totalTimeText(summary_.seconds));
  if (!result.logPath.isEmpty()) {
    last_log_ = result.logPath;
    // logs_ collects every log of this session so close() can delete them all.
    logs_ << result.logPath;
  }
  Q_EMIT finished(result);
}

void BatchSession::join() {
  if (thread_.joinable()) thread_.join();
}

void BatchSession::close() {
  // Runs once. It aborts and joins first, so onFinished() sees a stopped worker; a later queued
  // onFinished then returns early.
  if (closed_) return;
  closed_ = true;
  abort();
  join();
  onFinished();
  store_.writeBoolean(ovsettings::RegStore::sectionPath(kSection), kLogFile, include_log_);
  // Deletes every log written during the session when logs are not kept.
  if (!include_log_)
    for (const QString& log : std::as_const(logs_)) QFile::remove(log);
}

}  // namespace ovconvert
