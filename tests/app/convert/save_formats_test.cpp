// The save dialog's 19 formats come from the engine's table, in the dialog's order, each with
// its route; other indexes have none.
#include "convert/save_formats.h"

#include <gtest/gtest.h>

#include "ovengine/ovengine.h"

using namespace ovconvert;

// Index n of saveFormat is the dialog's nth entry, counted from 1, and each entry's engine format
// maps back to the same index through OV_save_format_index, so the table and the engine agree both
// ways.
TEST(SaveFormats, NineteenInTheDialogsOrderWithTheirRoutes) {
  ASSERT_EQ(saveFormats().size(), 19u);
  for (int index = 1; index <= 19; ++index) {
    const SaveFormat* f = saveFormat(index);
    ASSERT_NE(f, nullptr) << index;
    EXPECT_EQ(f->index, index);
    // Captions keep the leading space the dialog shows, and extensions keep their dot, as the spot
    // checks below spell out.
    EXPECT_TRUE(f->caption.startsWith(' ')) << index;
    EXPECT_TRUE(f->extension.startsWith('.')) << index;
    EXPECT_EQ(OV_save_format_index(f->engineFormat), index);
  }
  const struct {
    int index;
    const char* caption;
    const char* extension;
    int format;
    SaveRoute route;
  } cases[] = {
      {1, " Windows Bitmap file (*.BMP)", ".bmp", IG_FORMAT_BMP, SaveRoute::kPlain},
      {5, " GIF (*.GIF)", ".gif", IG_FORMAT_GIF, SaveRoute::kPlain},
      {6, " Windows icons(*.IC0)", ".ico", IG_FORMAT_ICO, SaveRoute::kPlain},
      {7, " JPEG (*.JPG)", ".jpg", IG_FORMAT_JPG, SaveRoute::kJpeg},
      {15, " Tagged Image Format (*.TIF)", ".tif", IG_FORMAT_TIF, SaveRoute::kTiff},
      {16, " Windows metafile (*.WMF)", ".wmf", IG_FORMAT_WMF, SaveRoute::kPlain},
      {17, " XBM (*.XBM)", ".xbm", IG_FORMAT_XBM, SaveRoute::kPlain},
  };
  // Spot checks of the three routes: JPEG and TIFF each have their own save path, and every other
  // format in the cases goes the plain way.
  for (const auto& c : cases) {
    const SaveFormat* f = saveFormat(c.index);
    EXPECT_EQ(f->caption, c.caption) << c.index;
    EXPECT_EQ(f->extension, c.extension) << c.index;
    EXPECT_EQ(f->engineFormat, c.format) << c.index;
    EXPECT_EQ(f->route, c.route) << c.index;
  }
  // Zero, negative and past-the-end indexes give nullptr, as do the higher values listed here.
  for (int none : {-1, 0, 20, 30, 31, 34, 255}) EXPECT_EQ(saveFormat(none), nullptr) << none;
}

// Item 0 is "Original Format", so item i lines up with save format i; each caption loses its "
// (*.EXT)" pattern, so "Windows Bitmap file (*.BMP)" becomes "Windows Bitmap file".
TEST(SaveFormats, ThePickerListsOriginalThenTheCaptionsWithoutPatterns) {
  const QStringList items = formatPickerItems();
  // 20 items: "Original Format" and then the 19 formats.
  ASSERT_EQ(items.size(), 20);
  EXPECT_EQ(items[0], "Original Format");
  EXPECT_EQ(items[1], " Windows Bitmap file");
  EXPECT_EQ(items[3], " DCX (Multi Page PCX)");
  EXPECT_EQ(items[6], " Windows icons");
  EXPECT_EQ(items[7], " JPEG");
  for (const QString& item : items) EXPECT_FALSE(item.contains('*')) << item.toStdString();
}
