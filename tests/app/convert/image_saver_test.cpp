// Saving a slot's picture: the engine's format written under the name given, the slot's own
// format on Save, formats that cannot be written refused with the user's message, and a
// failed save that leaves the old file and the modified flag.
#include "convert/image_saver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "documents/image_slots.h"
#include "ovengine/ovengine.h"
#include "scripted_boxes.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovconvert;

namespace {

class ImageSaverTest : public ::testing::Test {
 protected:
  // A picture in slot `slot` as a load leaves it, loaded from `name` in format `format`.
  void put(int slot, const std::string& name, int format, int bits = 24) {
    ovdocs::TIMAGEINFO info;
    info.fileName = QString::fromStdString(dir_.file(name));
    info.width = 30;
    info.height = 20;
    info.bitsPerPixel = static_cast<qint16>(bits);
    info.formatName = QString::fromLatin1(OV_format_name(format));
    info.saveFormatIndex = OV_save_format_index(format);
    info.modified = true;
    slots_.install(slot, ovtest::makeImage(30, 20, bits), info);
  }
  int formatOf(const QString& file) {
    int32_t format = 0;
    EXPECT_EQ(IG_info_get(QFile::encodeName(file).constData(), &format, nullptr, nullptr), 0);
    return format;
  }

  ovtest::TempDir dir_;
  ovtest::ScriptedBoxes boxes_;
  ovdocs::ImageSlots slots_;
  std::vector<bool> busy_;
  std::vector<QString> saved_;
  int quality_asked_ = 0;
  bool quality_ok_ = true;
  ImageSaver saver_{
      slots_,
      {[this](bool on) { busy_.push_back(on); }, [this] { return ++quality_asked_, quality_ok_; },
       [this](const QString& f) { saved_.push_back(f); }}};
};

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

TEST_F(ImageSaverTest, TiffWaitsForItsOptions) {
  put(0, "scan.tif", IG_FORMAT_TIF);
  EXPECT_FALSE(saver_.SaveImage(slots_[0].info.fileName, 0));
  EXPECT_TRUE(slots_[0].info.modified);
  EXPECT_EQ(dir_.entries(), 0);
  EXPECT_TRUE(boxes_.shown.empty());
}

}  // namespace
