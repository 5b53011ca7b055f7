// Saving a slot's picture: the engine's format written under the name given, the slot's own
// format on Save, formats that cannot be written refused with the user's message, and a
// failed save that leaves the old file and the modified flag.
#include "convert/image_saver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "convert/save_as.h"
#include "convert/save_formats.h"
#include "convert/tiff_options.h"
#include "convert/tiff_writer.h"
#include "documents/image_slots.h"
#include "ovengine/ovengine.h"
#include "documents/slot_loader.h"
#include "saver_fixture.h"

using namespace ovconvert;

using ovtest::ImageSaverTest;
using ovtest::ScopedPage;

namespace {

TEST_F(ImageSaverTest, SaveWritesTheSlotsOwnFormatAndClearsTheFlag) {
  const struct {
    const char* name;
    int format;
    int bits;
  } cases[] = {{"a.gif", IG_FORMAT_GIF, 8},  {"b.bmp", IG_FORMAT_BMP, 24},
               {"c.png", IG_FORMAT_PNG, 24}, {"d.pcx", IG_FORMAT_PCX, 8},
               {"e.xwd", IG_FORMAT_XWD, 24}, {"f.tga", IG_FORMAT_TGA, 24}};
  for (const auto& c : cases) {
    put(0, c.name, c.format, c.bits);
    const QString file = slots_[0].info.fileName;
    ASSERT_TRUE(saver_.SaveImage(file, 0)) << c.name;
    EXPECT_EQ(formatOf(file), c.format) << c.name;
    EXPECT_FALSE(slots_[0].info.modified);
    EXPECT_FALSE(slots_.currentInfo.modified);
    EXPECT_EQ(slots_[0].info.fileSize, QFileInfo(file).size());
    EXPECT_EQ(slots_[0].info.fileDate, QFileInfo(file).lastModified());
    EXPECT_EQ(saved_.back(), file);
  }
  EXPECT_TRUE(boxes_.shown.empty());
  EXPECT_EQ(busy_.size(), 2 * std::size(cases));
  EXPECT_FALSE(busy_.back());
}

TEST_F(ImageSaverTest, LoadOnlyFormatsAreRefusedWithTheirName) {
  const struct {
    int format;
    const char* name;
  } cases[] = {{IG_FORMAT_PCD, "Photo CD (PCD)"},
               {IG_FORMAT_TXT, "ASCII Text (TXT)"},
               {IG_FORMAT_DCM, "DICOM (DCM)"}};
  for (const auto& c : cases) {
    put(2, "scan.pcd", c.format);
    boxes_.shown.clear();
    EXPECT_FALSE(saver_.SaveImage(slots_[2].info.fileName, 2));
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].caption, "Orvix Viewer 3");
    EXPECT_EQ(
        boxes_.shown[0].text,
        QString("scan.pcd is a %1 file.\rThe image cannot be saved in this format.").arg(c.name));
    EXPECT_TRUE(slots_[2].info.modified);
  }
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir_.file("scan.pcd"))));
}

TEST_F(ImageSaverTest, AFailedSaveKeepsTheOldFileAndTheFlag) {
  put(0, "keep.bmp", IG_FORMAT_BMP);
  const QString file = slots_[0].info.fileName;
  ovtest::writeFile(file.toStdString(), std::vector<uint8_t>(100, 'o'));
  // A depth the format cannot hold: the engine refuses, the box says why.
  put(0, "keep.bmp", IG_FORMAT_XBM, 24);
  slots_[0].info.fileName = file;
  EXPECT_FALSE(saver_.SaveImage(file, 0));
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].icon, ovplatform::MessageBoxes::Icon::kError);
  EXPECT_EQ(ovtest::readFile(file.toStdString()), std::vector<uint8_t>(100, 'o'));
  EXPECT_TRUE(slots_[0].info.modified);
  EXPECT_FALSE(busy_.back());
  EXPECT_TRUE(saved_.empty());
  // A folder that is not there: nothing written, nothing left behind.
  const QString missing = QString::fromStdString(dir_.file("gone/new.bmp"));
  EXPECT_FALSE(saver_.SaveWithFormat(missing, 0, IG_FORMAT_BMP));
  EXPECT_FALSE(QFileInfo::exists(missing));
  EXPECT_EQ(dir_.entries(), 1);
}

TEST_F(ImageSaverTest, SaveOfAJpegAsksTheQualityFirst) {
  put(0, "photo.jpg", IG_FORMAT_JPG);
  const QString file = slots_[0].info.fileName;
  quality_ok_ = false;  // Cancel: nothing written
  EXPECT_FALSE(saver_.SaveImage(file, 0));
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_TRUE(slots_[0].info.modified);
  quality_ok_ = true;
  ASSERT_TRUE(saver_.SaveImage(file, 0));
  EXPECT_EQ(formatOf(file), IG_FORMAT_JPG);
  EXPECT_EQ(quality_asked_, 2);
  EXPECT_FALSE(slots_[0].info.modified);
}

// Below 8 bits a JPEG needs the picture raised to 24 first: No saves nothing, Yes raises it
// for good (the record and the views follow), even when the quality is then cancelled.
TEST_F(ImageSaverTest, AFourBitPictureIsRaisedOnlyWhenTheUserAgrees) {
  put(0, "icon.bmp", IG_FORMAT_BMP, 4);
  int edits = 0;
  QObject::connect(&slots_, &ovdocs::ImageSlots::edited, [&edits] { ++edits; });
  const QString target = QString::fromStdString(dir_.file("icon.jpg"));
  using Answer = ovplatform::MessageBoxes::Answer;

  boxes_.answer(Answer::kNo);
  EXPECT_FALSE(saver_.SaveAsJpeg(0, target));
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text,
            QString("JPEG Format requires 8 Bpp minimum.\r%1 is 4 Bpp\rWould You like Orvix "
                    "Viewer to increase the color color depth to 24 Bpp?")
                .arg(target));
  EXPECT_EQ(quality_asked_, 0);
  EXPECT_EQ(slots_[0].info.bitsPerPixel, 4);

  boxes_.answer(Answer::kYes);
  quality_ok_ = false;
  EXPECT_FALSE(saver_.SaveAsJpeg(0, target));
  int32_t bits = 0;
  IG_image_dimensions_get(slots_[0].image, nullptr, nullptr, &bits);
  EXPECT_EQ(bits, 24);
  EXPECT_EQ(slots_[0].info.bitsPerPixel, 24);
  EXPECT_EQ(slots_.currentInfo.bitsPerPixel, 24);
  EXPECT_EQ(edits, 1);
  EXPECT_FALSE(QFileInfo::exists(target));

  quality_ok_ = true;  // now 24 bits: no question, straight to the quality
  ASSERT_TRUE(saver_.SaveAsJpeg(0, target));
  EXPECT_EQ(boxes_.shown.size(), 2u);
  EXPECT_EQ(formatOf(target), IG_FORMAT_JPG);
}

// A three-page TIFF: a picture appended after the last page takes the file's compression, a
// lower page inserts, and unticking "append" puts the old file in the trash for a new one.
TEST_F(ImageSaverTest, TiffPagesAreAddedOrTheFileReplaced) {
  put(0, "three.tif", IG_FORMAT_TIF);
  const QString file = slots_[0].info.fileName;
  const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT, 0644);
  for (int page = 1; page <= 3; ++page) {
    ovtest::ScopedImage image(ovtest::makeImage(40 + page, 30, 24));
    ASSERT_EQ(IG_save_FD(image.get(), fd, page, 0, IG_SAVE_CODE(IG_FORMAT_TIF, IG_COMPRESSION_LZW)),
              0);
  }
  ::close(fd);
  const TiffFile before = readTiffFile(file);
  ASSERT_EQ(before.pages, 3);

  tiff_ = [](TiffOptions& o) {
    EXPECT_TRUE(o.append());
    o.select(0);  // ignored while appending
    return true;
  };
  ASSERT_TRUE(saver_.SaveImage(file, 0));
  EXPECT_EQ(readTiffFile(file).pages, 4);
  EXPECT_EQ(readTiffFile(file).compression, IG_COMPRESSION_LZW);
  EXPECT_EQ(slots_[0].info.pageCount, 4);
  EXPECT_EQ(slots_[0].info.page, 4);
  ScopedPage last(file, 4);
  EXPECT_EQ(last.width(), 30);  // the slot's picture

  tiff_ = [](TiffOptions& o) {
    o.setPage(1);
    return true;
  };
  slots_[0].info.modified = true;
  ASSERT_TRUE(saver_.SaveImage(file, 0));
  EXPECT_EQ(readTiffFile(file).pages, 5);
  EXPECT_EQ(ScopedPage(file, 1).width(), 30);
  EXPECT_EQ(ScopedPage(file, 2).width(), 41);  // the old first page moved down

  boxes_.answer(ovplatform::MessageBoxes::Answer::kYes);  // leave "append" unticked
  tiff_ = [](TiffOptions& o) {
    o.setAppend(false);
    o.select(3);
    return true;
  };
  ASSERT_TRUE(saver_.SaveImage(file, 0));
  EXPECT_EQ(readTiffFile(file).pages, 1);
  EXPECT_EQ(readTiffFile(file).compression, IG_COMPRESSION_PACKED_BITS);
  EXPECT_EQ(trashed(), 1);
  EXPECT_EQ(dir_.entries(), 1);  // no temporary file left
}

// Save As writes the chosen format and the slot takes the new file as if it was loaded.
TEST_F(ImageSaverTest, SaveAsWritesTheChosenFormatAndTheSlotTakesTheNewFile) {
  put(3, "first.bmp", IG_FORMAT_BMP);
  const QString target = QString::fromStdString(dir_.file("second.png"));
  EXPECT_FALSE(saver_.SaveImageAs(slots_[3].info.fileName, 3));  // Cancel
  EXPECT_EQ(asked_index_, 1);
  EXPECT_TRUE(slots_[3].info.modified);
  save_as_ = SaveAsTarget{target, 10};
  ASSERT_TRUE(saver_.SaveImageAs(slots_[3].info.fileName, 3));
  EXPECT_EQ(formatOf(target), IG_FORMAT_PNG);
  const ovdocs::TIMAGEINFO& info = slots_[3].info;
  EXPECT_EQ(info.fileName, target);
  EXPECT_EQ(info.formatName, "Portable Network Graphics (PNG)");
  EXPECT_EQ(info.saveFormatIndex, 10);
  EXPECT_EQ(info.fileSize, QFileInfo(target).size());
  EXPECT_FALSE(info.modified);
  // The next Save goes to the new file.
  slots_[3].info.modified = true;
  ASSERT_TRUE(saver_.SaveImage(info.fileName, 3));
  EXPECT_EQ(saved_.back(), target);
  // Slot 26 (the page builder's) keeps its record.
  put(26, "page.bmp", IG_FORMAT_BMP);
  save_as_ = SaveAsTarget{QString::fromStdString(dir_.file("page.png")), 10};
  ASSERT_TRUE(saver_.SaveImageAs(slots_[26].info.fileName, 26));
  EXPECT_TRUE(slots_[26].info.fileName.endsWith("page.bmp"));
}

TEST_F(ImageSaverTest, AFailedTiffSaveLeavesTheFileAsItWas) {
  // A bilevel file cannot take a colour page: the engine refuses, the file stays.
  put(0, "fax.tif", IG_FORMAT_TIF);
  const QString file = slots_[0].info.fileName;
  {
    ovtest::ScopedImage bilevel(ovtest::makeImage(40, 30, 1));
    ASSERT_EQ(IG_save_file(bilevel.get(), QFile::encodeName(file).constData(),
                           IG_SAVE_CODE(IG_FORMAT_TIF, IG_COMPRESSION_CCITT_G4)),
              0);
  }
  const auto bytes = ovtest::readFile(file.toStdString());
  tiff_ = [](TiffOptions&) { return true; };
  EXPECT_FALSE(saver_.SaveImage(file, 0));
  EXPECT_EQ(ovtest::readFile(file.toStdString()), bytes);
  EXPECT_EQ(dir_.entries(), 1);
  EXPECT_TRUE(slots_[0].info.modified);
  ASSERT_FALSE(boxes_.shown.empty());
  EXPECT_EQ(boxes_.shown.back().icon, ovplatform::MessageBoxes::Icon::kError);
  // Cancel in the options: nothing happens at all.
  boxes_.shown.clear();
  tiff_ = [](TiffOptions&) { return false; };
  EXPECT_FALSE(saver_.SaveImage(file, 0));
  EXPECT_EQ(ovtest::readFile(file.toStdString()), bytes);
  EXPECT_TRUE(boxes_.shown.empty());
}

}  // namespace

namespace {

// A picture as loaded from its JPEG file may be written as a byte-for-byte copy of it; once
// changed, or once the file changed on disk, only a new encoding is offered.
TEST_F(ImageSaverTest, AnUnchangedJpegMayBeCopiedAsItIs) {
  const QString source = QString::fromStdString(dir_.file("photo.jpg"));
  {
    ovtest::ScopedImage photo(ovtest::makeImage(64, 48, 24));
    ASSERT_EQ(IG_save_file(photo.get(), QFile::encodeName(source).constData(), IG_FORMAT_JPG), 0);
  }
  OV_IMAGE image = 0;
  ASSERT_EQ(IG_load_file(QFile::encodeName(source).constData(), &image), 0);
  slots_.install(0, image, ovdocs::recordOfFile(source, image, 1));
  ASSERT_FALSE(slots_[0].info.modified);
  const QString target = QString::fromStdString(dir_.file("copy.jpg"));

  copy_chosen_ = true;
  ASSERT_TRUE(saver_.SaveAsJpeg(0, target));
  EXPECT_TRUE(copy_offered_);
  EXPECT_EQ(readFile(target), readFile(source));
  EXPECT_EQ(saved_.back(), target);

  slots_[0].info.modified = true;
  ASSERT_TRUE(saver_.SaveAsJpeg(0, target));
  EXPECT_FALSE(copy_offered_);
  EXPECT_NE(readFile(target), readFile(source));

  slots_[0].info.modified = false;
  QFile touched(source);
  ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
  ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                  QFileDevice::FileModificationTime));
  touched.close();
  ASSERT_TRUE(saver_.SaveAsJpeg(0, target));
  EXPECT_FALSE(copy_offered_);
}

}  // namespace

namespace {

// Every one of the 19 save formats, written through its route, is read back as its own.
TEST_F(ImageSaverTest, EachSaveFormatIsWrittenAndReadBackAsItself) {
  tiff_ = [](TiffOptions&) { return true; };
  for (const SaveFormat& f : saveFormats()) {
    SCOPED_TRACE(f.caption.toStdString());
    // The bitmap formats of one colour take black and white pictures only.
    put(0, "a.bmp", IG_FORMAT_BMP, f.engineFormat == IG_FORMAT_XBM ? 1 : 8);
    const QString file = QString::fromStdString(dir_.file("each" + f.extension.toStdString()));
    ASSERT_TRUE(saver_.SaveInFormat(file, 0, f.index));
    EXPECT_EQ(formatOf(file), f.engineFormat);
    EXPECT_EQ(slots_[0].info.saveFormatIndex, f.index);
  }
  EXPECT_TRUE(boxes_.shown.empty());
}

}  // namespace
