// The engine's clipboard role over the system clipboard: the program's own pictures come back
// exactly, other programs see an image, and their images come in as 24-bit colour.
#include "platform/clipboard_dib.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include "ovengine/ovengine.h"
#include "platform/qt_host.h"
#include "test_images.h"

using namespace ovplatform;

// For each depth of 1, 8 and 24 bits, copying puts a 37 x 21 image on the system clipboard, and
// pasting gives back the same shape and the same pixels.
TEST(ClipboardDib, TheProgramsPicturesComeBackExactlyAndOthersSeeAnImage) {
  ovplatform::QtHost host;
  for (int bpp : {1, 8, 24}) {
    SCOPED_TRACE(bpp);
    ovtest::ScopedImage image(ovtest::makeImage(37, 21, bpp));
    ASSERT_EQ(IG_clipboard_copy(image.get(), nullptr), 0);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The clipboard holds the image as a QVariant, so it is cast back to a QImage to check its
    // size and one pixel.
    const QImage seen = qvariant_cast<QImage>(data->imageData());
    EXPECT_EQ(seen.size(), QSize(37, 21));
    const std::vector<OV_RGB> colours = ovtest::coloursOf(image.get());
    // coloursOf lists pixels row by row, as the second test's y * 5 + x indexing shows, so its
    // last entry is pixel (36, 20), the corner read here.
    const QColor corner(seen.pixel(36, 20)),
        expected(colours.back().r, colours.back().g, colours.back().b);
    EXPECT_EQ(corner, expected);

    ASSERT_TRUE(IG_clipboard_paste_available());
    ovtest::ScopedImage pasted;
    ASSERT_EQ(IG_clipboard_paste(pasted.out()), 0);
    // The paste must match the copy exactly, in shape as well as in every pixel.
    EXPECT_EQ(ovtest::shapeOf(pasted.get()), ovtest::shapeOf(image.get()));
    EXPECT_EQ(ovtest::differingPixels(pasted.get(), image.get()), 0);
  }
}

TEST(ClipboardDib, AnotherProgramsImageComesInAsColourAndTextIsNoPicture) {
  ovplatform::QtHost host;
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText("text");
  // Text on the clipboard is no picture: nothing is offered, the paste returns a nonzero code and
  // the handle stays 0.
  EXPECT_FALSE(IG_clipboard_paste_available());
  ovtest::ScopedImage none;
  EXPECT_GE(IG_clipboard_paste(none.out()), 1);
  EXPECT_EQ(none.get(), 0u);

  // Each pixel gets its own colour, at most 200 in red or green, so a swapped or shifted pixel is
  // caught.
  QImage picture(5, 3, QImage::Format_ARGB32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) picture.setPixel(x, y, qRgb(x * 50, y * 100, 7));
  clipboard->setImage(picture);
  ASSERT_TRUE(IG_clipboard_paste_available());
  ovtest::ScopedImage pasted;
  ASSERT_EQ(IG_clipboard_paste(pasted.out()), 0);
  EXPECT_EQ(ovtest::shapeOf(pasted.get()), "5x3x24");
  const std::vector<OV_RGB> colours = ovtest::coloursOf(pasted.get());
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      const OV_RGB c = colours[y * 5 + x];
      EXPECT_EQ(QColor(c.r, c.g, c.b), QColor(x * 50, y * 100, 7)) << x << "," << y;
    }
  // Cleared so that this image does not remain on the clipboard after the test.
  clipboard->clear();
}
