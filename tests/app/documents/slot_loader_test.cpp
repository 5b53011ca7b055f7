// Loading files into slots: pages, failures that keep the old image, the record, fit and
// display settings. Real files in a temporary folder, the engine, and a scripted window.
#include "documents/slot_loader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFileInfo>
#include <string>
#include <vector>

#include "ovengine/ovengine.h"
#include "scripted_boxes.h"
#include "scripted_host.h"
#include "scripted_load_ui.h"
#include "temp_dir.h"
#include "test_images.h"

using namespace ovdocs;
using ovtest::ScopedImage;

namespace {

// Each test gets a fresh temporary folder, a scripted 800 × 600 host window, empty slots, default
// load settings and a scripted load UI.
class SlotLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file name is recorded at the moment of the announcement, which shows whether the record
    // was already complete when replaced fired.
    QObject::connect(&slots_, &ImageSlots::replaced, [this](int slot) {
      replaced_.push_back({slot, slots_[slot].info.fileName});
    });
  }
  // The error boxes' texts, in order.
  QStringList errorTexts() const {
    QStringList out;
    for (const auto& box : boxes_.shown)
      if (box.icon == ovplatform::MessageBoxes::Icon::kError) out << box.text;
    return out;
  }
  // Opens through OpenFileInView, with its file checks and save prompt, into slot 0 of the
  // scripted window with an 800 × 600 view.
  bool open(const std::string& file, bool trash = false) {
    return loader_.OpenFileInView(LoadTarget{0, ovtest::ScriptedHost::kWindow, {800, 600}},
                                  QString::fromStdString(file), false, trash);
  }

  std::string save(const std::string& name, int w, int h, int bits, int format,
                   int compression = 0) {
    ScopedImage image(ovtest::makeImage(w, h, bits));
    const std::string path = dir_.file(name);
    EXPECT_EQ(IG_save_file(image.get(), path.c_str(), IG_SAVE_CODE(format, compression)), 0);
    return path;
  }
  // Writes three LZW pages through one descriptor, 41, 42 and 43 pixels wide, so the width of a
  // loaded record identifies its page.
  std::string threePageTiff() {
    const std::string path = dir_.file("three.tif");
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0644);
    for (int page = 1; page <= 3; ++page) {
      ScopedImage image(ovtest::makeImage(40 + page, 30, 24));
      EXPECT_EQ(
          IG_save_FD(image.get(), fd, page, 0, IG_SAVE_CODE(IG_FORMAT_TIF, IG_COMPRESSION_LZW)), 0);
    }
    ::close(fd);
    return path;
  }
  bool load(const std::string& file, bool firstPage = false, int slot = 0) {
    return loader_.LoadImageIntoSlot(LoadTarget{slot, ovtest::ScriptedHost::kWindow, {800, 600}},
                                     QString::fromStdString(file), firstPage);
  }

  ovtest::ScriptedBoxes boxes_;
  ovtest::TempDir dir_;
  ovtest::ScriptedHost host_{800, 600};
  ImageSlots slots_;
  LoadSettings settings_;
  ScriptedLoadUi ui_;
  // loader_ is declared after slots_, settings_ and ui_, so those three are constructed before it
  // receives them.
  SlotLoader loader_{slots_, settings_, ui_};
  std::vector<std::pair<int, QString>> replaced_;  // slot, its file at the announcement
};

}  // namespace

TEST_F(SlotLoaderTest, AThreePageTiffProposesTheNextPageEachTimeThenWraps) {
  settings_.appMode = ovsettings::AppMode(ovsettings::AppMode::kShowMultiPageDialog);
  const std::string tiff = threePageTiff();
  // Four loads propose 1, 2, 3 and then wrap to 1. The scripted UI accepts each proposal, so the
  // slot ends on page 1, 41 pixels wide.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(load(tiff));
  EXPECT_EQ(ui_.proposals, (std::vector<int>{1, 2, 3, 1}));
  EXPECT_EQ(slots_[0].info.page, 1);
  EXPECT_EQ(slots_[0].info.pageCount, 3);
  EXPECT_EQ(slots_[0].info.width, 41);

  // From the thumbnail browser: page 1 without asking.
  ASSERT_TRUE(load(tiff));
  // The plain load before this one proposes page 2, the fifth proposal. The thumbnail-browser load
  // adds no proposal and goes back to page 1.
  ASSERT_TRUE(load(tiff, true));
  EXPECT_EQ(ui_.proposals.size(), 5u);
  EXPECT_EQ(slots_[0].info.page, 1);
}

TEST_F(SlotLoaderTest, TheRecordDescribesTheFileAndTheFit) {
  // 1600 × 400 in an 800 × 600 view fits at min(50 %, 150 %) = 50 %. The fitted height of 200 is
  // centred, from (600 − 200) / 2 = 200 to 400.
  ASSERT_TRUE(load(save("wide.png", 1600, 400, 8, IG_FORMAT_PNG)));
  const TIMAGEINFO& info = slots_[0].info;
  EXPECT_EQ(info.formatName, "Portable Network Graphics (PNG)");
  EXPECT_EQ(info.bitsPerPixel, 8);
  EXPECT_EQ(info.imageSize, 1600 * 400);
  EXPECT_EQ(info.fileSize, QFileInfo(info.fileName).size());
  EXPECT_EQ(info.saveFormatIndex, 10);
  EXPECT_DOUBLE_EQ(info.zoom, 50.0);
  EXPECT_EQ(info.zoomWhole, 50);
  EXPECT_EQ(info.resolutionX, 0);  // none stored: no print size
  EXPECT_DOUBLE_EQ(info.printWidth, 0.0);
  EXPECT_FALSE(info.modified);
  EXPECT_EQ(slots_[0].deviceRect.top, 200);
  EXPECT_EQ(slots_[0].deviceRect.bottom, 400);
  EXPECT_EQ(slots_.currentInfo.fileName, info.fileName);
  // There is one announcement per load, made with the record already filled in, and one reset of
  // the main view for slot 0.
  ASSERT_EQ(replaced_.size(), 1u);  // announced once, complete
  EXPECT_EQ(replaced_.back(), std::make_pair(0, info.fileName));
  EXPECT_EQ(ui_.mainViewResets, 1);
  EXPECT_FALSE(ui_.busy);

  // A small image at actual size is centred; the record before the load is kept.
  ASSERT_TRUE(load(save("small.bmp", 400, 300, 24, IG_FORMAT_BMP)));
  EXPECT_EQ(slots_.previousInfo().width, 1600);
  EXPECT_EQ(replaced_.size(), 2u);
  EXPECT_DOUBLE_EQ(slots_[0].info.zoom, 100.0);
  // 400 × 300 at 100 % is centred in the 800 × 600 view at left (800 − 400) / 2 = 200 and top (600
  // − 300) / 2 = 150.
  const OV_RECT d = slots_[0].deviceRect;
  EXPECT_EQ(d.left, 200);
  EXPECT_EQ(d.top, 150);
  EXPECT_EQ(d.right, 600);
}

TEST_F(SlotLoaderTest, FailedLoadsKeepTheSlotsImage) {
  ASSERT_TRUE(load(save("good.bmp", 20, 10, 24, IG_FORMAT_BMP)));
  const OV_IMAGE before = slots_[0].image;
  const std::string corrupt = dir_.file("corrupt.jpg");
  // Three kinds of failure: 300 filler bytes under a .jpg name, an empty file, and a path that
  // does not exist.
  ovtest::writeFile(corrupt, std::vector<uint8_t>(300, 0x5A));
  const std::string empty = dir_.file("empty.png");
  ovtest::writeFile(empty, {});
  for (const std::string& bad : {corrupt, empty, dir_.file("vanished.tif")}) {
    EXPECT_FALSE(load(bad)) << bad;
    // A failed load leaves the slot's handle and record as they were and announces nothing.
    EXPECT_EQ(slots_[0].image, before);
    EXPECT_EQ(slots_[0].info.width, 20);
  }
  // Without error reports no box: the failure is only named, with the engine's reason.
  EXPECT_TRUE(boxes_.shown.empty());
  ASSERT_EQ(ui_.failures.size(), 3u);
  EXPECT_EQ(ui_.failures[0].first, QString::fromStdString(corrupt));
  EXPECT_FALSE(ui_.failures[0].second.isEmpty());
  EXPECT_EQ(ui_.failures[2].first, QString::fromStdString(dir_.file("vanished.tif")));
  EXPECT_EQ(replaced_.size(), 1u);  // only the good load
  settings_.reportErrors = true;
  // With reportErrors on, the same failure shows one error box and adds no failure entry, and the
  // earlier image is still a valid handle.
  EXPECT_FALSE(load(corrupt));
  ASSERT_EQ(errorTexts().size(), 1);
  EXPECT_EQ(boxes_.shown[0].caption, "Orvix Viewer 3");
  EXPECT_EQ(ui_.failures.size(), 3u);
  EXPECT_FALSE(ui_.busy);
  EXPECT_TRUE(IG_image_is_valid(before));
}

TEST_F(SlotLoaderTest, DisplaySettingsAndCellsChangeTheScreenOnly) {
  settings_.displaySettingsOn = true;
  settings_.gamma = 2.0;
  slots_.multiView = true;
  const std::string file = save("cell.gif", 30, 20, 8, IG_FORMAT_GIF);
  // Loads into slot 5 in a multi-view. The stored gamma 2.0 is set on the image's display,
  // transparency is turned off, and the main view is not reset.
  ASSERT_TRUE(load(file, false, 5));
  const OV_IMAGE image = slots_[5].image;
  double contrast = 0, brightness = 1, gamma = 0;
  IG_display_contrast_get(image, &contrast, &brightness, &gamma);
  EXPECT_EQ(gamma, 2.0);
  OV_BOOL transparent = 1;
  IG_display_transparent_get(image, nullptr, &transparent);
  EXPECT_FALSE(transparent);
  EXPECT_EQ(ui_.mainViewResets, 0);
  // A 30 × 20 image fitted into 800 × 600 takes the smaller ratio, 800 / 30 against 600 / 20,
  // giving a zoom of 80000 / 30, about 2666.67 %.
  EXPECT_NEAR(slots_[5].info.zoom, 80000.0 / 30, 1e-9);  // fitted: 30 x 20 into 800 x 600
  // The pixels are those of the file.
  ScopedImage direct;
  ASSERT_EQ(IG_load_file(file.c_str(), direct.out()), 0);
  // The gamma is a display setting only: the slot's pixels equal those of a direct engine load of
  // the same file.
  EXPECT_EQ(ovtest::differingPixels(image, direct.get()), 0);
  EXPECT_EQ(slots_[0].image, 0u);
}

TEST_F(SlotLoaderTest, ClearingASlotDeletesItsImagesAndTheShadow) {
  ASSERT_TRUE(load(save("a.bmp", 8, 8, 24, IG_FORMAT_BMP)));
  const OV_IMAGE image = slots_[0].image;
  // The slots' shadow holds a duplicate of the picture. Clearing slot 0 deletes the shadow along
  // with the picture.
  ASSERT_EQ(IG_image_duplicate(image, &slots_.shadowImage), 0);
  const OV_IMAGE shadow = slots_.shadowImage;
  slots_.clearSlot(0);
  EXPECT_FALSE(IG_image_is_valid(image));
  EXPECT_FALSE(IG_image_is_valid(shadow));
  EXPECT_TRUE(slots_[0].info.empty());
  EXPECT_EQ(slots_[0].image, 0u);
}

TEST_F(SlotLoaderTest, OpeningRefusesEmptyAndMissingFilesWithAMessage) {
  ASSERT_TRUE(open(save("good.bmp", 20, 10, 24, IG_FORMAT_BMP)));
  const std::string empty = dir_.file("empty.png");
  ovtest::writeFile(empty, {});
  // Both refusals show an error box and beep, and slot 0 keeps the 20-pixel-wide image from the
  // first open.
  EXPECT_FALSE(open(empty));
  EXPECT_FALSE(open(dir_.file("gone.png"), true));
  EXPECT_EQ(errorTexts(),
            (QStringList{QString("the file \"%1\" is not a valid file. Size = 0 bytes")
                             .arg(QString::fromStdString(empty)),
                         "Folders in the Recycle Bin cannot be opened."}));
  EXPECT_EQ(ui_.beeps, 2);
  EXPECT_EQ(slots_[0].info.width, 20);
}

TEST_F(SlotLoaderTest, AModifiedSlotAsksFirstAndOnlyNoGoesOn) {
  settings_.appMode = ovsettings::AppMode(ovsettings::AppMode::kSavePromptOnModified);
  ASSERT_TRUE(open(save("first.bmp", 20, 10, 24, IG_FORMAT_BMP)));
  const std::string second = save("second.bmp", 30, 10, 24, IG_FORMAT_BMP);
  slots_[0].info.modified = true;
  // With the save prompt mode on and slot 0 marked modified, a refusing answer stops the open.
  // Letting go allows the open to replace the image.
  ui_.letGo = false;
  EXPECT_FALSE(open(second));
  EXPECT_EQ(slots_[0].info.width, 20);
  ui_.letGo = true;
  EXPECT_TRUE(open(second));
  EXPECT_EQ(slots_[0].info.width, 30);
  EXPECT_EQ(ui_.asked, (std::vector<int>{0, 0}));
  EXPECT_TRUE(boxes_.shown.empty());  // the window asks, not the loader

  // Closing stops at the first slot the user keeps.
  ASSERT_TRUE(load(second, false, 3));
  ASSERT_TRUE(load(second, false, 7));
  slots_[3].info.modified = true;
  ui_.letGo = false;
  // CloseSlotsFrom(0) clears slot 0, then asks at the modified slot 3. On a refusal it stops
  // there, leaves slots 3 and 7 loaded and returns false.
  EXPECT_FALSE(loader_.CloseSlotsFrom(0));
  EXPECT_EQ(ui_.asked, (std::vector<int>{0, 0, 3}));
  EXPECT_EQ(slots_[0].image, 0u);
  EXPECT_NE(slots_[3].image, 0u);
  EXPECT_NE(slots_[7].image, 0u);
  // With no mode bits set the prompt is off, so closing runs through every loaded slot and returns
  // true.
  settings_.appMode = ovsettings::AppMode(0);
  EXPECT_TRUE(loader_.CloseSlotsFrom(0));
  EXPECT_EQ(slots_[7].image, 0u);
}

TEST_F(SlotLoaderTest, ThePictureLoadedAheadIsTakenInsteadOfLoadingAgain) {
  const std::string file = save("start.png", 64, 48, 24, IG_FORMAT_PNG);
  LoadAhead ahead;
  ahead.start(QString::fromStdString(file));
  // With useLoadAhead set, the load checks this LoadAhead for the file before reading it.
  loader_.useLoadAhead(&ahead);
  ASSERT_TRUE(load(file));
  EXPECT_EQ(slots_[0].info.width, 64);
  // It was handed over: nothing is left to take, and the next load reads the file itself.
  qint64 ms = 0;
  EXPECT_EQ(ahead.take(QString::fromStdString(file), ms), 0u);
  const OV_IMAGE first = slots_[0].image;
  ASSERT_TRUE(load(file));
  // The second load reads the file itself, so it installs a new handle while the record is again
  // 64 pixels wide.
  EXPECT_NE(slots_[0].image, first);
  EXPECT_EQ(slots_[0].info.width, 64);
}
