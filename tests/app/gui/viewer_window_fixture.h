// The main window offscreen with real settings in a temporary folder, and helpers to save
// pictures there and to reach the window's commands by caption.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QTimer>
#include <functional>
#include <QToolBar>

#include "commands/command_set.h"
#include "documents/file_info_dialog.h"
#include "documents/file_info_display.h"
#include "documents/file_info_panel.h"
#include "documents/image_view.h"
#include "documents/multi_page_dialog.h"
#include "modal_dialog.h"
#include "ovengine/ovengine.h"
#include "platform/qt_host.h"
#include "scripted_boxes.h"
#include "settings/app_mode.h"
#include "settings/explorer_layout_record.h"
#include "settings/file_info_mask.h"
#include "settings/reg_store.h"
#include "settings_test_env.h"
#include "shell/toolbars.h"
#include "shell/viewer_window.h"
#include "small_gif.h"
#include "test_images.h"

namespace ovshell {

using enum ovcommands::CommandId;

// Sets up each viewer test with a RegStore over the settings prepared by SettingsTest and a
// ViewerWindow shown at 1000 x 700, which open() replaces with one built from other load settings.
// save() and threePageTiff() write pictures into the test folder through the engine, action() and
// trigger() reach the window's commands by caption, waitUntil() pumps events until a condition
// holds or 20 seconds pass, and painted() repaints the viewport and returns the view's backing
// image. host_ and boxes_ are declared before window_, so the window is destroyed before them.
class ViewerWindowTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    store_ = std::make_unique<ovsettings::RegStore>();
    open(ovdocs::LoadSettings{});
  }
  void open(const ovdocs::LoadSettings& settings) {
    // The old window is destroyed before the new one is built, so whatever it writes as it goes is
    // already in the store when the new window reads its settings.
    window_.reset();
    window_ = std::make_unique<ViewerWindow>(host_, *store_, settings);
    window_->setGeometry(30, 40, 1000, 700);
    window_->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    window_.reset();
    SettingsTest::TearDown();
  }
  QString save(const char* name, int w, int h) {
    ovtest::ScopedImage image(ovtest::makeImage(w, h, 24));
    const QString file = path(name);
    EXPECT_EQ(IG_save_file(image.get(), file.toUtf8().constData(), IG_FORMAT_PNG), 0);
    return file;
  }
  QString threePageTiff() {
    const QString file = path("three.tif");
    // All three pages go through one descriptor, numbered 1 to 3 and 41, 42 and 43 pixels wide, so
    // a test can tell the loaded page by its width.
    const int fd = ::open(file.toUtf8().constData(), O_RDWR | O_CREAT, 0644);
    for (int page = 1; page <= 3; ++page) {
      ovtest::ScopedImage image(ovtest::makeImage(40 + page, 30, 24));
      EXPECT_EQ(
          IG_save_FD(image.get(), fd, page, 0, IG_SAVE_CODE(IG_FORMAT_TIF, IG_COMPRESSION_LZW)), 0);
    }
    ::close(fd);
    return file;
  }
  // The window's command with this caption, among those it offers.
  QAction* action(const QString& caption) {
    // The caption must match exactly, ampersand included, and only actions the set reports
    // available are searched; nullptr when none matches.
    for (QAction* a : window_->commands()->availableActions())
      if (a->text() == caption) return a;
    return nullptr;
  }
  void trigger(const QString& caption) {
    // FAIL() returns only from this helper; the calling test goes on with the failure recorded.
    if (QAction* a = action(caption)) return a->trigger();
    FAIL() << "no action " << caption.toStdString();
  }
  // Runs the event loop until `done`, within a generous bound so that a fault fails.
  static bool waitUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(20000);
    while (!done()) {
      if (deadline.hasExpired()) return false;
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
  }
  QImage painted() {
    QWidget* viewport = window_->view()->viewport();
    // repaint() paints at once rather than scheduling, so the copy taken next reflects the current
    // state.
    viewport->repaint();
    return *window_->view()->backing();
  }

  ovplatform::QtHost host_;
  ovtest::ScriptedBoxes boxes_;
  std::unique_ptr<ovsettings::RegStore> store_;
  std::unique_ptr<ViewerWindow> window_;
};

}  // namespace ovshell
