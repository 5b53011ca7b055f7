// Commands that belong to the main window itself: the screen capture through the clipboard,
// Space, the menu style and the address box.
#include <QClipboard>
#include <QDir>
#include <QMimeData>

#include "viewer_window_fixture.h"

using namespace ovshell;

TEST_F(ViewerWindowTest, ScreenCaptureWaitsMinimisedForAPictureOnTheClipboard) {
  const QString folder = QFileInfo(path("x")).absolutePath();
  window_->showFolder(folder);
  QClipboard* clipboard = QGuiApplication::clipboard();
  const auto holds = [clipboard](bool (QMimeData::*what)() const) {
    const QMimeData* data = clipboard->mimeData();  // null once emptied
    return data && (data->*what)();
  };
  clipboard->setText("before");
  QAction* capture = action("&Screen Capture");
  ASSERT_NE(capture, nullptr);
  capture->trigger();
  EXPECT_TRUE(window_->isMinimized());
  EXPECT_TRUE(capture->isChecked());
  EXPECT_FALSE(holds(&QMimeData::hasText));

  // Only a picture counts.
  clipboard->setText("no picture");
  QApplication::processEvents();
  EXPECT_TRUE(window_->isMinimized());
  EXPECT_EQ(window_->slots()[0].image, 0u);

  QImage shot(64, 32, QImage::Format_RGB32);
  shot.fill(QColor(200, 30, 40));
  clipboard->setImage(shot);
  QApplication::processEvents();
  EXPECT_FALSE(window_->isMinimized());
  EXPECT_FALSE(capture->isChecked());
  const ovdocs::TIMAGEINFO& info = window_->slots()[0].info;
  EXPECT_EQ(info.fileName, QDir(folder).filePath("Screen_Capture"));
  EXPECT_EQ(info.width, 64);
  EXPECT_EQ(info.height, 32);
  EXPECT_EQ(info.fileSize, 64 * 32 * 3 + 54);
  EXPECT_EQ(window_->windowTitle(), "Orvix Viewer 3 - Screen_Capture");
  const QImage shown = painted();
  const QSize view = window_->view()->viewport()->size();
  EXPECT_EQ(QColor(shown.pixel(view.width() / 2, view.height() / 2)), QColor(200, 30, 40));
  EXPECT_FALSE(holds(&QMimeData::hasImage));
  EXPECT_TRUE(action("Clear Image")->isEnabled());

  // Used again while waiting, the command brings the window back without a picture.
  capture->trigger();
  EXPECT_TRUE(window_->isMinimized());
  capture->trigger();
  EXPECT_FALSE(window_->isMinimized());
  EXPECT_FALSE(capture->isChecked());
  clipboard->setImage(QImage(8, 8, QImage::Format_RGB32));
  QApplication::processEvents();
  EXPECT_EQ(window_->slots()[0].info.width, 64);
}
