// The start file's first sight: a JPEG decoded reduced and drawn in the empty view for the
// whole picture's size, until the picture itself comes; other files get none.
#include "documents/start_preview.h"

#include <QApplication>

#include "viewer_window_fixture.h"

namespace ovshell {
namespace {

class StartPreviewTest : public ViewerWindowTest {
 protected:
  QString saveAs(const char* name, int format, int w, int h) {
    ovtest::ScopedImage image(ovtest::makeImage(w, h, 24));
    const QString file = path(name);
    EXPECT_EQ(IG_save_file(image.get(), file.toUtf8().constData(), format), 0);
    return file;
  }
};

TEST_F(StartPreviewTest, AJpegIsDecodedReducedAndOtherFilesGetNone) {
  const ovdocs::StartPreview jpeg = ovdocs::startPreview(saveAs("big.jpg", IG_FORMAT_JPG, 1600, 1200), {200, 150});
  ASSERT_FALSE(jpeg.image.isNull());
  EXPECT_EQ(jpeg.original, QSize(1600, 1200));
  EXPECT_EQ(jpeg.image.size(), QSize(200, 150));  // 1/8 covers the area
  EXPECT_TRUE(ovdocs::startPreview(saveAs("big.png", IG_FORMAT_PNG, 160, 120), {20, 15}).image.isNull());
  EXPECT_TRUE(ovdocs::startPreview(path("missing.jpg"), {20, 15}).image.isNull());
  EXPECT_EQ(IG_error_check(), 0);
}

TEST_F(StartPreviewTest, TheViewDrawsItUntilThePictureComesAndNoCommandSeesIt) {
  const QString file = saveAs("photo.jpg", IG_FORMAT_JPG, 1600, 1200);
  const ovdocs::StartPreview preview = ovdocs::startPreview(file, {200, 150});
  bool painted = false;
  QObject::connect(window_->view(), &ovdocs::ImageView::imagePainted, [&] { painted = true; });
  window_->view()->setPlaceholder(preview.image, preview.original);
  const QImage shown = this->painted();
  EXPECT_TRUE(painted);
  // Drawn over the middle of the view, fitted as the whole picture would be.
  const QSize view = window_->view()->viewport()->size();
  const QRgb centre = shown.pixel(view.width() / 2, view.height() / 2);
  EXPECT_NE(centre, window_->view()->viewColour().rgb());
  EXPECT_EQ(window_->slots()[0].image, 0u);
  EXPECT_FALSE(window_->commands()->action(act_file_save_as)->isEnabled());

  ASSERT_TRUE(window_->openFile(file));
  EXPECT_NE(window_->slots()[0].image, 0u);
  window_->slots().clearSlot(0);
  EXPECT_EQ(this->painted().pixel(view.width() / 2, view.height() / 2),
            window_->view()->viewColour().rgb());  // the placeholder went with the new picture
}

}  // namespace
}  // namespace ovshell
