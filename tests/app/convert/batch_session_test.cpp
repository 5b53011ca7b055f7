// One opening of the batch window without its widgets: which files a run takes, where it
// writes, the CD warning, "Include Log File", and real runs whose news comes back to the
// thread that started them.
#include "convert/batch_session.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "batch/choice_rules.h"
#include "batch/target_formats.h"
#include "files/file_list_index.h"
#include "ovengine/ovengine.h"
#include "settings/reg_store.h"
#include "settings_test_env.h"
#include "test_images.h"

using namespace ovconvert;
using StartResult = BatchSession::StartResult;

namespace {

// The application is built only when none exists. argc and argv are static because
// QCoreApplication keeps referring to them for its whole life, and the static app outlives every
// test in the process.
void ensureApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "batch_session_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
}

// Runs the event loop until `done`; false when it never came (a generous bound, so that a
// broken run fails instead of hanging).
bool waitUntil(const std::function<bool()>& done, int ms = 60000) {
  QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    // Each pass handles events for at most 20 ms, so queued signals from the run reach their slots
    // on this thread and done() is checked again between passes.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// The explorer list as rows of plain data.
class FakeList : public ovfiles::FileListIndex {
 public:
  struct Row {
    QString path;
    bool folder = false;
    bool selected = false;
  };
  std::vector<Row> rows;

  int count() const override { return static_cast<int>(rows.size()); }
  QString path(int row) const override { return rows[static_cast<size_t>(row)].path; }
  bool isFolder(int row) const override { return rows[static_cast<size_t>(row)].folder; }
  bool isSelected(int row) const override { return rows[static_cast<size_t>(row)].selected; }
  // This always reports no current row, so these tests drive the choice of files only through each
  // row's isSelected flag.
  int selectedRow() const override { return -1; }
};

// Each test gets the SettingsTest environment, a "pics" folder under its path() as the source, and
// a fresh RegStore. TearDown removes ORVIX_FAKE_VOLUMES so that a faked drive list from one test
// cannot reach the next.
class BatchSessionTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    ensureApplication();
    source_ = path("pics");
    ASSERT_TRUE(QDir().mkpath(source_));
    store_ = std::make_unique<ovsettings::RegStore>();
  }
  void TearDown() override {
    unsetenv("ORVIX_FAKE_VOLUMES");
    SettingsTest::TearDown();
  }

  // Small pictures of the engine's own making, "name" for each.
  void writePictures(const QStringList& names, int width = 40, int height = 30) {
    // One 24-bit picture of width by height is made once and saved under every name. Names ending
    // in ".png" are saved as PNG, and every other name as BMP whatever its extension.
    ovtest::ScopedImage picture(ovtest::makeImage(width, height, 24));
    for (const QString& name : names) {
      const QString file = source_ + u'/' + name;
      const int format = name.endsWith(".png") ? IG_FORMAT_PNG : IG_FORMAT_BMP;
      ASSERT_EQ(IG_save_file(picture.get(), QFile::encodeName(file).constData(), format), 0);
    }
  }

  // Builds a source list without a FakeList. The folder is source_, the files are source_/name in
  // order, and selected[i] is true only for indexes listed in `selected`, so the default marks
  // none.
  BatchSourceList sources(const QStringList& names, const QList<int>& selected = {}) const {
    BatchSourceList list;
    list.folder = source_;
    for (int i = 0; i < names.size(); ++i) {
      list.files << source_ + u'/' + names[i];
      list.selected << selected.contains(i);
    }
    return list;
  }

  // This is the settings section where the session keeps its "LogFile" value.
  QString logSetting() const { return ovsettings::RegStore::sectionPath("BatchProcess"); }

  QString source_;
  std::unique_ptr<ovsettings::RegStore> store_;
};

// Rows 2, 5 and 9 are selected pictures. A selected folder inserted at index 4 shifts those rows
// to 3, 6 and 10, yet it appears in neither the sources nor filesToProcess. The folder is given
// with a trailing "/", and sourceFolder() comes back without it.
TEST_F(BatchSessionTest, ThreeOfTenSelectedAreTheOnesProcessed) {
  FakeList list;
  for (int i = 0; i < 10; ++i)
    list.rows.push_back(
        {QStringLiteral("%1/p%2.bmp").arg(source_).arg(i), false, i == 2 || i == 5 || i == 9});
  list.rows.insert(list.rows.begin() + 4, {source_ + "/sub", true, true});  // a folder is skipped
  BatchSession session(sourcesFrom(list, source_ + "/"), *store_);
  EXPECT_EQ(session.sourceFolder(), source_);
  // The count is ten, not eleven, because the folder row does not become a source file.
  EXPECT_EQ(session.sources().files.size(), 10);
  EXPECT_EQ(session.filesToProcess(),
            QStringList({source_ + "/p2.bmp", source_ + "/p5.bmp", source_ + "/p9.bmp"}));
}

// With no row selected, every non-folder row is taken in list order whatever its extension, here
// a.bmp, b.png and c.jpg.
TEST_F(BatchSessionTest, WithoutSelectionEveryFileButNoFolderIsProcessed) {
  FakeList list;
  list.rows = {{source_ + "/a.bmp"},
               {source_ + "/old", true},
               {source_ + "/b.png"},
               {source_ + "/new", true},
               {source_ + "/c.jpg"}};
  BatchSession session(sourcesFrom(list, source_), *store_);
  EXPECT_EQ(session.filesToProcess(),
            QStringList({source_ + "/a.bmp", source_ + "/b.png", source_ + "/c.jpg"}));
}

// The default destination is "Batch(" plus month_day_year_hour_minutes and ")" inside the source,
// with no doubled slash under the root. When the second argument says the source is optical, it
// goes under the home folder instead. tm_mon counts from zero, so 2 shows as 3, and the minutes
// keep two digits, as in 05.
TEST_F(BatchSessionTest, TheDefaultDestinationIsATimedFolderInTheSource) {
  std::tm t{};
  t.tm_year = 125, t.tm_mon = 2, t.tm_mday = 7, t.tm_hour = 14, t.tm_min = 5;
  EXPECT_EQ(BatchSession::defaultDestination("/pics", false, t), "/pics/Batch(3_7_25_14_05)");
  EXPECT_EQ(BatchSession::defaultDestination("/", false, t), "/Batch(3_7_25_14_05)");
  EXPECT_EQ(BatchSession::defaultDestination("/media/cd", true, t),
            QDir::homePath() + "/Batch(3_7_25_14_05)");

  BatchSession session(sources({"a.bmp"}), *store_);
  // A real session uses the current time, so only the prefix can be checked.
  EXPECT_TRUE(session.destination().startsWith(source_ + "/Batch("))
      << session.destination().toStdString();
  EXPECT_FALSE(session.destinationChangedByUser());
  EXPECT_FALSE(session.sourceIsOptical());
  EXPECT_FALSE(session.needsOpticalWarning());
}

// A refused pick returns false and sets the destination to source_/Batch rather than keeping the
// previous one. An accepted pick is kept as given. A trailing slash, a link to the source, and a
// ".." path through a folder that does not exist all count as the source. source_/Batch itself is
// a different folder and is accepted.
TEST_F(BatchSessionTest, TheSourceFolderIsRefusedAsDestination) {
  ASSERT_TRUE(QFile::link(source_, path("link")));
  BatchSession session(sources({"a.bmp"}), *store_);
  const struct {
    QString pick;
    bool taken;
    QString destination;
  } cases[] = {
      {source_, false, source_ + "/Batch"},
      {source_ + "/", false, source_ + "/Batch"},
      {path("link"), false, source_ + "/Batch"},         // the same folder through a link
      {source_ + "/sub/..", false, source_ + "/Batch"},  // not there yet: the same by its path
      {path("out"), true, path("out")},
      {source_ + "/Batch", true, source_ + "/Batch"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(session.setDestination(c.pick), c.taken) << c.pick.toStdString();
    EXPECT_EQ(session.destination(), c.destination) << c.pick.toStdString();
    // Every call, refused or accepted, marks the destination as the user's own choice.
    EXPECT_TRUE(session.destinationChangedByUser());
  }
  EXPECT_EQ(BatchSession::sameFolderText(), "Destination and Source Folders cannot be the same");
}

TEST_F(BatchSessionTest, AnOpticalSourceWarnsUntilTheUserPicksADestination) {
  const QByteArray volumes =
      QStringLiteral(R"([{"root": "/", "type": 3}, {"root": "%1", "type": 5}])")
          .arg(source_)
          .toUtf8();
  // The variable must be set before the session is built, because the optical check and the
  // default destination are already settled right after construction. With these volume entries,
  // the session treats source_ as optical.
  setenv("ORVIX_FAKE_VOLUMES", volumes.constData(), 1);
  BatchSession session(sources({"a.bmp"}), *store_);
  EXPECT_TRUE(session.sourceIsOptical());
  EXPECT_TRUE(session.destination().startsWith(QDir::homePath() + "/Batch("));
  EXPECT_TRUE(session.needsOpticalWarning());
  // The lines of the message are separated by "\r", and the message quotes the destination chosen
  // at opening.
  EXPECT_EQ(session.opticalWarningText(),
            "The source drive is a CD ROM.\rThe destination has been set to \"" +
                session.destination() +
                "\"\rPress OK to continue or Cancel to change the directory.");
  // Any destination picked by the user ends the warning, even though the source stays optical.
  session.setDestination(path("out"));
  EXPECT_FALSE(session.needsOpticalWarning());
}

// With nothing stored, the box reads as ticked. close() writes the tick to "LogFile", and the next
// opening reads it back. The second close then writes true over the stored false.
TEST_F(BatchSessionTest, IncludeLogFileIsReadAtOpeningAndWrittenAtClose) {
  {
    BatchSession session(sources({"a.bmp"}), *store_);
    EXPECT_TRUE(session.includeLog());  // nothing stored
    session.setIncludeLog(false);
    session.close();
  }
  // The default passed here is the opposite of what close() should have written, so a missing
  // value fails rather than passes.
  EXPECT_FALSE(store_->readBoolean(logSetting(), "LogFile", true));
  BatchSession again(sources({"a.bmp"}), *store_);
  EXPECT_FALSE(again.includeLog());
  again.setIncludeLog(true);
  again.close();
  EXPECT_TRUE(store_->readBoolean(logSetting(), "LogFile", false));
}

// Of four files, broken.bmp holds only four bytes and is the one that fails. Every slot records
// whether it ran off the starting thread, and elsewhere must stay false, so all of the session's
// signals are delivered on the thread that called start().
TEST_F(BatchSessionTest, ARunReportsOnTheThreadThatStartedIt) {
  writePictures({"a.bmp", "b.png", "c.bmp"});
  ovtest::writeFile(QFile::encodeName(source_ + "/broken.bmp").toStdString(), {'B', 'M', 1, 2});
  BatchSession session(sources({"a.bmp", "broken.bmp", "b.png", "c.bmp"}), *store_);
  session.options.rotation = ovbatch::Rotation::kRotate90;
  session.setDestination(path("out"));

  QThread* const gui = QThread::currentThread();
  bool elsewhere = false;
  std::set<int> started;
  std::map<int, bool> ended;
  QStringList steps;
  int progress = -1, maximum = -1;
  QString percent;
  std::optional<BatchResult> result;
  // The flag is ORed, so a single delivery on another thread is never lost.
  auto here = [&] { elsewhere |= QThread::currentThread() != gui; };
  QObject::connect(&session, &BatchSession::fileStarted,
                   [&](int row) { here(), started.insert(row); });
  QObject::connect(&session, &BatchSession::stepShown,
                   [&](int, const QString& t) { here(), steps << t; });
  QObject::connect(&session, &BatchSession::fileFinished, [&](int row, bool written) {
    here();
    ended[row] = written;
  });
  QObject::connect(&session, &BatchSession::progressChanged, [&](int value, int max) {
    here();
    progress = value, maximum = max;
  });
  QObject::connect(
      &session, &BatchSession::timesShown, [&](const QString& remaining, const QString& p) {
        here();
        EXPECT_TRUE(remaining.startsWith("Estimated Time Remaining ")) << remaining.toStdString();
        percent = p;
      });
  QObject::connect(&session, &BatchSession::finished,
                   [&](const BatchResult& r) { here(), result = r; });

  // A second start during the run is refused with kRunning and does not begin another run.
  ASSERT_EQ(session.start(), StartResult::kStarted);
  EXPECT_TRUE(session.isRunning());
  EXPECT_EQ(session.start(), StartResult::kRunning);
  ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
  EXPECT_FALSE(session.isRunning());
  EXPECT_FALSE(elsewhere);
  // Three files are written and one fails: row 1, the broken file, ends with written false and the
  // others with true.
  EXPECT_EQ(result->written, 3);
  EXPECT_EQ(result->failed, 1);
  EXPECT_FALSE(result->aborted);
  EXPECT_TRUE(result->totalTime.startsWith("Total Operation Time: 0 Hr. 0 Min. "));
  EXPECT_EQ(started, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(ended, (std::map<int, bool>{{0, true}, {1, false}, {2, true}, {3, true}}));
  EXPECT_TRUE(steps.contains("Loading File"));
  EXPECT_TRUE(steps.contains("Rotating Image"));
  EXPECT_TRUE(steps.contains("Saving File"));
  // The maximum of 8 is twice the four files here, and progress reaches it even though one file
  // failed.
  EXPECT_EQ(maximum, 8);
  EXPECT_EQ(progress, 8);
  EXPECT_EQ(percent, "100 %");
  EXPECT_TRUE(QFileInfo::exists(path("out") + "/a.bmp"));
  EXPECT_TRUE(QFileInfo::exists(path("out") + "/b.png"));

  // The log starts with the source folder and is the one "View Log" shows.
  ASSERT_TRUE(session.lastLogExists());
  // lastLogPath names this run's log. The log is written inside the destination folder, and its
  // first line is the source folder.
  EXPECT_EQ(result->logPath, session.lastLogPath());
  EXPECT_EQ(QFileInfo(result->logPath).absolutePath(), path("out"));
  EXPECT_TRUE(readFile(result->logPath).startsWith(source_.toUtf8() + "\n"));
}

// Each run in one opening writes its own log. Closing with Include Log File unticked deletes both
// logs of that opening, while ticked keeps them. A log that was already in the destination before
// the opening is left alone in both cases.
TEST_F(BatchSessionTest, TheLogsOfThisOpeningGoWhenIncludeLogFileIsUnticked) {
  writePictures({"a.bmp"});
  const QString earlier = path("out") + "/earlier.log";  // not this opening's
  writeFile(earlier, "kept\n");
  auto runTwice = [&](bool keep) {
    BatchSession session(sources({"a.bmp"}), *store_);
    session.options.rotation = ovbatch::Rotation::kRotate180;
    session.setDestination(path("out"));
    // Overwrite is set so the second run may write over the a.bmp left by the first.
    session.options.destination.overwrite = true;
    QStringList logs;
    QObject::connect(&session, &BatchSession::finished,
                     [&](const BatchResult& r) { logs << r.logPath; });
    for (int run = 0; run < 2; ++run) {
      EXPECT_EQ(session.start(), StartResult::kStarted);
      EXPECT_TRUE(waitUntil([&] { return !session.isRunning(); }));
    }
    EXPECT_EQ(logs.size(), 2);
    EXPECT_NE(logs.value(0), logs.value(1));  // each run its own log
    session.setIncludeLog(keep);
    session.close();
    return logs;
  };
  for (const QString& log : runTwice(true))
    EXPECT_TRUE(QFileInfo::exists(log)) << log.toStdString();
  for (const QString& log : runTwice(false))
    EXPECT_FALSE(QFileInfo::exists(log)) << log.toStdString();
  EXPECT_TRUE(QFileInfo::exists(earlier));
}

// A path under a plain file cannot become a folder. start() therefore returns kCannotCreateFolder
// without starting a run, and startProblemText supplies the message for that result.
TEST_F(BatchSessionTest, ADestinationThatCannotBeMadeIsReported) {
  writeFile(path("file"), "not a folder");
  BatchSession session(sources({"a.bmp"}), *store_);
  session.options.rotation = ovbatch::Rotation::kRotate90;
  session.setDestination(path("file") + "/out");
  EXPECT_EQ(session.start(), StartResult::kCannotCreateFolder);
  EXPECT_FALSE(session.isRunning());
  EXPECT_EQ(BatchSession::startProblemText(StartResult::kCannotCreateFolder),
            "Cannot create folder at this location!");
}

// Twenty 200 by 150 pictures enlarged to 300 percent with one job make the run long enough that
// abort() right after start still finds files waiting. Every file is counted once as written,
// failed or not started, so the three counts add up to 20, and the log records "Aborted: ".
TEST_F(BatchSessionTest, AbortStopsBeforeTheNextFile) {
  QStringList names;
  // The numbers are padded to two digits, from p00 to p19.
  for (int i = 0; i < 20; ++i) names << QStringLiteral("p%1.bmp").arg(i, 2, 10, QLatin1Char('0'));
  writePictures(names, 200, 150);
  BatchSession session(sources(names), *store_);
  session.options.resize.mode = ovbatch::ResizeMode::kPercent;
  session.options.resize.percent = 300;
  session.setDestination(path("out"));
  session.setJobs(1);
  std::optional<BatchResult> result;
  QObject::connect(&session, &BatchSession::finished, [&](const BatchResult& r) { result = r; });
  ASSERT_EQ(session.start(), StartResult::kStarted);
  session.abort();
  ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
  EXPECT_TRUE(result->aborted);
  EXPECT_GT(result->notStarted, 0);
  EXPECT_EQ(result->written + result->failed + result->notStarted, 20);
  EXPECT_TRUE(readFile(result->logPath).contains("Aborted: "));
}

// This uses the same slow setup. Destroying the session during the run must abort it and wait for
// the worker, and the "LogFile" value is still stored afterwards, as close() would store it.
TEST_F(BatchSessionTest, ClosingDuringARunAbortsAndWaits) {
  QStringList names;
  for (int i = 0; i < 10; ++i) names << QStringLiteral("p%1.bmp").arg(i);
  writePictures(names, 200, 150);
  auto session = std::make_unique<BatchSession>(sources(names), *store_);
  session->options.resize.mode = ovbatch::ResizeMode::kPercent;
  session->options.resize.percent = 300;
  session->setDestination(path("out"));
  session->setJobs(1);
  ASSERT_EQ(session->start(), StartResult::kStarted);
  session.reset();  // must not leave a thread behind
  // This handles any events the run queued after the session has gone.
  QCoreApplication::processEvents();
  EXPECT_TRUE(store_->valueExists(logSetting(), "LogFile"));
}

// controlState derives which batch controls are enabled, and their captions, from BatchOptions
// alone. Centring a specified crop turns the captions into "Right" and "Bottom" and turns off
// top-left. A defined size by one side enables only that side's box. Resampling enables the
// methods. A JPEG target enables its page, and a TIFF target with LZW enables its page and
// disables depth.
TEST(BatchControlState, ControlsFollowTheOptions) {
  using namespace ovbatch;
  BatchOptions o;
  BatchControlState s = controlState(o);
  EXPECT_TRUE(s.cropTopLeft);
  EXPECT_EQ(s.cropWidthCaption, "Width");
  EXPECT_EQ(s.cropHeightCaption, "Height");
  EXPECT_TRUE(s.sizeWidth && s.sizeHeight && s.fillAndDontExpand);
  EXPECT_FALSE(s.fillColour);
  // With default options no resize is set, so the method choice stays off.
  EXPECT_FALSE(s.methods);  // not resizing
  EXPECT_TRUE(s.depth);
  EXPECT_FALSE(s.jpegPage || s.tiffPage || s.process);

  o.crop.mode = CropMode::kSpecifiedDimensions;
  o.crop.center = true;
  o.resize.mode = ResizeMode::kDefinedSize;
  o.resize.rule = SizeRule::kWidth;
  o.resize.fill = true;
  s = controlState(o);
  EXPECT_FALSE(s.cropTopLeft);
  EXPECT_EQ(s.cropWidthCaption, "Right");
  EXPECT_EQ(s.cropHeightCaption, "Bottom");
  EXPECT_TRUE(s.sizeWidth);
  EXPECT_FALSE(s.sizeHeight);
  EXPECT_FALSE(s.fillAndDontExpand);
  EXPECT_FALSE(s.fillColour);  // fill only counts with both sizes
  EXPECT_TRUE(s.methods);
  // process is off with the defaults and on once the crop and resize above are set.
  EXPECT_TRUE(s.process);

  o.resize.rule = SizeRule::kHeight;
  o.resize.resample = false;
  s = controlState(o);
  EXPECT_FALSE(s.sizeWidth);
  EXPECT_TRUE(s.sizeHeight);
  EXPECT_FALSE(s.methods);

  BatchOptions f;
  // kJpegIndex and kTiffIndex pick entries of the target format list, and the options then follow
  // that format.
  chooseFormat(f.format, kJpegIndex);
  EXPECT_TRUE(controlState(f).jpegPage);
  EXPECT_TRUE(controlState(f).process);
  chooseFormat(f.format, kTiffIndex);
  chooseTiffCompression(f.format, IG_COMPRESSION_LZW);
  s = controlState(f);
  EXPECT_TRUE(s.tiffPage);
  EXPECT_FALSE(s.jpegPage);
  EXPECT_FALSE(s.depth);
}

}  // namespace
