// The thumbnail window the host gives the engine, used the way the thumbnail helper library
// uses it: a window over a folder's picture files whose small pictures come from a worker.
#include "platform/host_thumbnails.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include "ovengine/ovengine.h"
#include "platform/qt_host.h"
#include "temp_dir.h"
#include "test_images.h"
#include "thumbkit/thumbkit.h"

namespace {

// Icons set so far.
int iconsIn(const QListWidget& list) {
  int n = 0;
  for (int i = 0; i < list.count(); ++i) n += !list.item(i)->icon().isNull();
  return n;
}

// The part of an item's icon that is not clear.
QRect shownPart(const QListWidgetItem& item) {
  const QImage icon = item.icon().pixmap(item.listWidget()->iconSize()).toImage();
  QRect shown;
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x)
      if (qAlpha(icon.pixel(x, y)) > 0) shown |= QRect(x, y, 1, 1);
  return shown;
}

TEST(HostThumbnails, AFolderOfPicturesShowsAsSmallPictures) {
  ovplatform::QtHost host;
  ovtest::TempDir dir;
  const struct {
    const char* name;
    int width, height, format;
  } pictures[] = {{"a.png", 200, 100, IG_FORMAT_PNG},
                  {"b.bmp", 50, 80, IG_FORMAT_BMP},
                  {"c.jpg", 640, 480, IG_FORMAT_JPG}};
  for (const auto& p : pictures) {
    ovtest::ScopedImage image(ovtest::makeImage(p.width, p.height, 24));
    ASSERT_EQ(IG_save_file(image.get(), dir.file(p.name).c_str(), p.format), 0);
  }
  ovtest::writeFile(dir.file("broken.png"), std::vector<uint8_t>(100, 0x33));
  ovtest::writeFile(dir.file("notes.doc"), std::vector<uint8_t>(10, 'x'));

  const OV_HWND window = _Thumbnail_Create(0, 20, 10, 400, 300);
  ASSERT_NE(window, 0u);
  QListWidget* list = host.thumbnails().list(window);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "Orvix Viewer");
  EXPECT_TRUE(list->isVisible());
  EXPECT_TRUE(list->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(_Thumbnails_attributes_set(window, 48, 40), 0);
  EXPECT_EQ(list->iconSize(), QSize(48, 40));

  ASSERT_TRUE(_Thumbnail_Append(window, dir.path().c_str(), 0));
  // Every picture file is listed at once, in name order; the pictures follow.
  ASSERT_EQ(list->count(), 4);
  EXPECT_EQ(list->item(0)->text(), "a.png");
  EXPECT_EQ(list->item(1)->text(), "b.bmp");
  EXPECT_EQ(list->item(2)->text(), "broken.png");
  QElapsedTimer waited;
  waited.start();
  while (iconsIn(*list) < 3 && waited.elapsed() < 10000) QApplication::processEvents();
  EXPECT_EQ(iconsIn(*list), 3);
  EXPECT_TRUE(list->item(2)->icon().isNull());  // the engine cannot read it
  // Each picture is fitted into the 48 x 40 cell and centred on it.
  EXPECT_EQ(shownPart(*list->item(0)), QRect(0, 8, 48, 24));   // 200 x 100
  EXPECT_EQ(shownPart(*list->item(1)), QRect(11, 0, 25, 40));  // 50 x 80

  EXPECT_FALSE(_Thumbnail_Append(window, dir.file("missing").c_str(), 0));
  EXPECT_NE(_Thumbnails_attributes_set(window + 100, 48, 40), 0);
  EXPECT_FALSE(_Thumbnail_Append(window + 100, dir.path().c_str(), 0));
}

TEST(HostThumbnails, ClosingTheHostStopsAFolderHalfDone) {
  ovtest::TempDir dir;
  for (int i = 0; i < 20; ++i) {
    ovtest::ScopedImage image(ovtest::makeImage(800, 600, 24));
    ASSERT_EQ(IG_save_file(image.get(), dir.file("p" + std::to_string(i) + ".png").c_str(),
                           IG_FORMAT_PNG),
              0);
  }
  auto host = std::make_unique<ovplatform::QtHost>();
  const OV_HWND window = _Thumbnail_Create(0, 0, 0, 300, 200);
  ASSERT_TRUE(_Thumbnail_Append(window, dir.path().c_str(), 0));
  host.reset();  // waits for the worker; nothing reaches the deleted window afterwards
  QApplication::processEvents();
  EXPECT_EQ(_Thumbnail_Create(0, 0, 0, 300, 200), 0u);  // no host, no window
}

}  // namespace
