// A slot store and a saver whose dialogs are played by the test, in a test's own settings and
// temporary folder.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <optional>
#include <vector>

#include "convert/image_saver.h"
#include "convert/save_as.h"
#include "convert/tiff_options.h"
#include "documents/image_slots.h"
#include "ovengine/ovengine.h"
#include "scripted_boxes.h"
#include "settings_test_env.h"
#include "temp_dir.h"
#include "test_images.h"

namespace ovtest {

// One page of a file, loaded.
class ScopedPage {
 public:
  ScopedPage(const QString& file, int page) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    EXPECT_EQ(IG_load_FD(fd, 0, page, image_.out()), 0);
    ::close(fd);
  }
  int width() const {
    int32_t w = 0;
    IG_image_dimensions_get(image_.get(), &w, nullptr, nullptr);
    return w;
  }

 private:
  ovtest::ScopedImage image_;
};

class ImageSaverTest : public SettingsTest {
 protected:
  // Files put in the trash of this test's data folder.
  int trashed() const {
    const QDir files(path("data") + "/Trash/files");
    return files.exists() ? static_cast<int>(files.entryList(QDir::Files).size()) : 0;
  }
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
  bool copy_offered_ = false;  // the last quality question offered to copy the JPEG file
  bool copy_chosen_ = false;   // the test's answer when it did
  // The TIFF dialog's part, played by the test.
  std::function<bool(ovconvert::TiffOptions&)> tiff_ = [](ovconvert::TiffOptions&) { return true; };
  ovconvert::ImageSaver saver_{
      slots_,
      {[this](bool on) { busy_.push_back(on); }, [this](ovconvert::JpegCopy& copy) {
         copy_offered_ = copy.offered;
         copy.chosen = copy.offered && copy_chosen_;
         return ++quality_asked_, quality_ok_;
       },
       [this](ovconvert::TiffOptions& o) { return tiff_(o); },
       [this](const QString& f) { saved_.push_back(f); },
       [this](const QString&, int index) {
         asked_index_ = index;
         return save_as_;
       },
       {}}};  // written in place
  std::optional<ovconvert::SaveAsTarget> save_as_;  // the Save As dialog's answer, played by the test
  int asked_index_ = 0;
};

}  // namespace ovtest
