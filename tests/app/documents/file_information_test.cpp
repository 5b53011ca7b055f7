// The file information list and the zoom text.
#include "documents/file_information.h"

#include <gtest/gtest.h>

using namespace ovdocs;

namespace {

// A record with every field set. The print size is pixels over dpi: 1600 / 300 wide and 1200 / 150
// high.
TIMAGEINFO sample() {
  TIMAGEINFO info;
  info.fileName = QStringLiteral("/home/ann/Pictures/beach.tif");
  info.width = 1600;
  info.height = 1200;
  info.bitsPerPixel = 24;
  info.formatName = QStringLiteral("Tagged Image Format TIFF");
  info.compressionName = QStringLiteral("LZW");
  info.resolutionX = 300;
  info.resolutionY = 150;
  info.printWidth = 1600.0 / 300;
  info.printHeight = 1200.0 / 150;
  info.fileDate = QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9));
  info.fileSize = 1234567;
  info.imageSize = 5760000;
  info.page = 2;
  info.pageCount = 3;
  info.loadTimeMs = 3723456;  // 1 h 2 min 3 s 456 ms
  return info;
}

}  // namespace

TEST(FileInformation, DefaultMaskShowsTheNineImageLinesInOrder) {
  // 4089 is the list bit 0x1 plus 0xFF8, the nine bits 0x8 to 0x800, one for each expected line.
  // The path, file name, page and load time lines stay out.
  const QStringList lines = fileInformationLines(sample(), 4089, QLocale::c());
  const QStringList expected = {
      "File Type: \"Tagged Image Format TIFF\"",
      "Compression Type: \"LZW\"",
      "24 Bit(s) Per Pixel",
      "Image Size (pixels w x h) 1600 x 1200",
      "Resolution (dpi): x: 300, y: 150",
      "Print Size (inch): 5.33\" x 8.00\"",
      "File Date: 03-07-26  2:05:09 PM",
      "File Size (Disk): 1,234,567 bytes",
      "DIB Size (Memory): 5,760,000 bytes",
  };
  EXPECT_EQ(lines, expected);
}

TEST(FileInformation, EveryBitAddsItsLine) {
  const QStringList lines = fileInformationLines(sample(), 0x3FFF, QLocale::c());
  ASSERT_EQ(lines.size(), 13);
  // With 0x3FFF, the path and the file name come first as two separate lines, and the path keeps
  // its trailing separator.
  EXPECT_EQ(lines[0], "/home/ann/Pictures/");
  EXPECT_EQ(lines[1], "beach.tif");
  EXPECT_EQ(lines[11], "Page: 2 of 3");
  EXPECT_EQ(lines[12], "Load Time: 2 min : 3 sec.: 456 msec");  // hours are not shown
}

TEST(FileInformation, EmptyRecordHiddenListAndBadDate) {
  // A default record gives only the fallback line. 4088 lacks the list bit, so nothing is listed
  // even though line bits are set. 0x201 is the list bit plus the date line alone.
  EXPECT_EQ(fileInformationLines(TIMAGEINFO{}, 4089), QStringList{"No Information Available."});
  EXPECT_TRUE(fileInformationLines(sample(), 4088).isEmpty());
  TIMAGEINFO info = sample();
  info.fileDate = QDateTime();
  EXPECT_EQ(fileInformationLines(info, 0x201), QStringList{"File Date: Invalid File Date"});
}

TEST(FileInformation, ZoomTextHasTwoDecimalsAndGroups) {
  EXPECT_EQ(zoomText(100, QLocale::c()), "Zoom: 100.00%");
  // The zoom text rounds to two decimals: 12345.678 shows as 12,345.68.
  EXPECT_EQ(zoomText(37.5, QLocale::c()), "Zoom: 37.50%");
  EXPECT_EQ(zoomText(12345.678, QLocale::c()), "Zoom: 12,345.68%");
}
