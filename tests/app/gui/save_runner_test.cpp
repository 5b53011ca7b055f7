// Saves beside the window: the work runs on another thread and its engine errors come back,
// clicks wait and a close waits, and Escape cancels a real save on every route without a
// word, leaving the old file and the changes.
#include "convert/save_runner.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <chrono>
#include <thread>

#include "convert/image_saver.h"
#include "convert/tiff_options.h"
#include "documents/image_slots.h"
#include "ovengine/ovengine.h"
#include "scripted_boxes.h"
#include "settings_test_env.h"
#include "test_images.h"

using namespace ovconvert;

namespace {

class SaveRunnerTest : public SettingsTest {};

// The clicks and the close are posted before run, so they wait in the queue while the work runs.
TEST_F(SaveRunnerTest, WorkRunsAsideWhileTheWindowTakesNoClickAndCloseWaits) {
  SaveRunner runner;
  QWidget window;
  auto* button = new QPushButton(QStringLiteral("Press"), &window);
  int pressed = 0;
  QObject::connect(button, &QPushButton::clicked, [&pressed] { ++pressed; });
  window.show();
  const QPoint centre = button->rect().center();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    QApplication::postEvent(button, new QMouseEvent(type, centre, button->mapToGlobal(centre),
                                                     Qt::LeftButton, Qt::LeftButton, {}));
  // The close is posted on the window; it must not take effect until the work has finished.
  QApplication::postEvent(&window, new QCloseEvent);

  const auto caller = std::this_thread::get_id();
  bool aside = false, openMeanwhile = false;
  // run executes the work on another thread and returns its result; the window stays open
  // meanwhile, the queued clicks never reach the button, and the close is held back.
  const bool ok = runner.run([&] {
    aside = std::this_thread::get_id() != caller;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    openMeanwhile = window.isVisible();
    // The engine error is set on the worker thread; afterwards the calling thread's error list
    // holds it, so run carries engine errors back to its caller.
    IG_error_set("work", 7, IGE_FILE_WRITE_ERROR, 28, 0);
    return true;
  });
  EXPECT_TRUE(ok);
  EXPECT_TRUE(aside);
  EXPECT_TRUE(openMeanwhile);
  EXPECT_EQ(pressed, 0);
  int32_t code = 0, reason = 0;
  // Exactly one entry is expected; code and reason are read back as the worker set them.
  ASSERT_EQ(IG_error_check(), 1);  // on this thread's list now
  IG_error_get(0, nullptr, 0, nullptr, &code, &reason, nullptr);
  EXPECT_EQ(code, IGE_FILE_WRITE_ERROR);
  EXPECT_EQ(reason, 28);
  // The held close is handled by the next event processing, after run has returned.
  QApplication::processEvents();
  EXPECT_FALSE(window.isVisible());  // the close came once the work was done
}

// Each route first writes a small file, then saves a large image over it with Escape already
// queued; the save must fail and leave the file's bytes, the folder's entry count and the modified
// flag as they were.
TEST_F(SaveRunnerTest, EscapeCancelsEveryRouteAndKeepsTheOldFile) {
  ovtest::TempDir dir;
  ovtest::ScriptedBoxes boxes;
  ovdocs::ImageSlots slots;
  SaveRunner runner;
  QWidget window;
  window.show();
  const struct {
    const char* name;
    int format;
    bool append;
  } routes[] = {{"a.png", IG_FORMAT_PNG, false},
                {"a.jpg", IG_FORMAT_JPG, false},
                {"a.tif", IG_FORMAT_TIF, false},
                {"b.tif", IG_FORMAT_TIF, true}};
  for (const auto& route : routes) {
    SCOPED_TRACE(route.name);
    ovdocs::TIMAGEINFO info;
    info.fileName = QString::fromStdString(dir.file(route.name));
    info.saveFormatIndex = OV_save_format_index(route.format);
    info.modified = true;
    // Big enough that the save is still at work when the key arrives.
    slots.install(0, ovtest::makeImage(4000, 3000, 24), info);
    const QByteArray name = QFile::encodeName(info.fileName);
    {
      ovtest::ScopedImage small(ovtest::makeImage(30, 20, 24));
      // TIFF is written with LZW compression through IG_SAVE_CODE; the other formats use their
      // plain format code.
      const int code = route.format == IG_FORMAT_TIF
                           ? IG_SAVE_CODE(IG_FORMAT_TIF, IG_COMPRESSION_LZW)
                           : route.format;
      ASSERT_EQ(IG_save_file(small.get(), name.constData(), code), 0);
    }
    const QByteArray old = readFile(info.fileName);
    // Counting entries shows the cancelled save leaves no new file in the folder.
    const int entries = dir.entries();
    // A TIFF save without append asks a question first; it is answered kYes so the save goes on to
    // the cancellable work.
    if (route.format == IG_FORMAT_TIF && !route.append)
      boxes.answer(ovplatform::MessageBoxes::Answer::kYes);  // append unticked
    SaveHooks hooks;
    hooks.askJpegQuality = [](JpegCopy&) { return true; };
    hooks.askTiffOptions = [&route](TiffOptions& o) {
      o.setAppend(route.append);
      return true;
    };
    // Escape is posted before runner.run, so it is already queued when the work starts and the
    // runner picks it up mid-save.
    hooks.run = [&](const std::function<bool()>& work) {
      QApplication::postEvent(&window,
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
      return runner.run(work);
    };
    ImageSaver saver(slots, hooks);
    // SaveImage returns false for a cancelled save.
    EXPECT_FALSE(saver.SaveImage(info.fileName, 0));
    EXPECT_EQ(readFile(info.fileName), old);
    EXPECT_EQ(dir.entries(), entries);
    EXPECT_TRUE(slots[0].info.modified);
    // Only questions may have been shown: Escape cancels without any error box.
    for (const auto& shown : boxes.shown) EXPECT_TRUE(shown.question) << shown.text.toStdString();
  }
}

}  // namespace
