// A clipboard picture taken into a slot, as "&Paste" and the screen capture do: the record,
// the fit, and a clipboard without a picture that leaves the slot alone.
#include "documents/clipboard_image.h"

#include <gtest/gtest.h>

#include "ovengine/ovengine.h"
#include "scripted_host.h"
#include "scripted_load_ui.h"
#include "test_images.h"

using namespace ovdocs;

// Records come from the arguments alone: the folder plus "Clipboard_Paste" or "Screen_Capture",
// compression "NONE" only for a paste, and a size of 100x50 pixels times 3 bytes at 24 bits, or 1
// byte at 1 or 8 bits, plus 54: 15054 or 5054.
TEST(ClipboardRecord, DescribesAnUnsavedBitmapNamedInTheFolder) {
  const QDateTime now(QDate(2026, 12, 13), QTime(10, 30));
  const struct {
    ClipboardKind kind;
    int bpp;
    const char *name, *compression;
    qint64 fileSize;
  } kCases[] = {
      {ClipboardKind::kPaste, 24, "/pics/Clipboard_Paste", "NONE", 15054},
      {ClipboardKind::kPaste, 1, "/pics/Clipboard_Paste", "NONE", 5054},
      {ClipboardKind::kScreenCapture, 8, "/pics/Screen_Capture", "", 5054},
      {ClipboardKind::kScreenCapture, 24, "/pics/Screen_Capture", "", 15054},
  };
  for (const auto& c : kCases) {
    const TIMAGEINFO info = clipboardRecord(c.kind, "/pics", 100, 50, c.bpp, now);
    EXPECT_EQ(info.fileName, c.name);
    EXPECT_EQ(info.compressionName, c.compression);
    EXPECT_EQ(info.fileSize, c.fileSize);
    EXPECT_EQ(info.formatName, "Windows Bitmap (BMP)");
    EXPECT_EQ(info.planes, 1);
    EXPECT_EQ(info.pageCount, 1);
    EXPECT_EQ(info.page, 1);
    EXPECT_EQ(info.saveFormatIndex, 1);
    EXPECT_EQ(info.fileDate, now);
    // A fresh record is unmodified, dated with the given time, and uses save format index 1.
    EXPECT_FALSE(info.modified);
  }
}

class TakeClipboardImageTest : public ::testing::Test {
 protected:
  // Each take aims at one slot of the window, with an 800x600 panel to fit into.
  bool take(ClipboardKind kind, int slot = 0) {
    return TakeClipboardImage(slots_, settings_, ui_,
                              LoadTarget{slot, ovtest::ScriptedHost::kWindow, {800, 600}}, kind,
                              "/pics");
  }
  // A dpi of 0 leaves the engine's resolution as it is.
  void copyToClipboard(int width, int height, int bpp, int dpi = 0) {
    ovtest::ScopedImage image(ovtest::makeImage(width, height, bpp));
    if (dpi) IG_image_resolution_set(image.get(), dpi, 1, dpi, 1, OV_RES_PER_INCH);
    ASSERT_EQ(IG_clipboard_copy(image.get(), nullptr), 0);
  }

  void SetUp() override {
    // The file name is read when the signal comes, so it shows the slot's new record.
    QObject::connect(&slots_, &ImageSlots::replaced,
                     [this](int slot) { replaced_.push_back(slots_[slot].info.fileName); });
  }

  ovtest::ScriptedHost host_{800, 600};
  ImageSlots slots_;
  LoadSettings settings_;
  ScriptedLoadUi ui_;
  std::vector<QString> replaced_;  // the slot's file at each announcement
};

// The first paste leaves a 1600x400 picture; the second checks that it is freed and that the new
// picture's record, fit and view state replace it.
TEST_F(TakeClipboardImageTest, APastedPictureReplacesTheSlotsImageAndIsFitted) {
  copyToClipboard(1600, 400, 24);
  ASSERT_TRUE(take(ClipboardKind::kPaste));
  const OV_IMAGE first = slots_[0].image;
  slots_[0].description.text = "old description";
  copyToClipboard(100, 50, 8, 300);
  slots_.shadowImage = ovtest::makeImage(4, 4, 24);
  ASSERT_TRUE(take(ClipboardKind::kPaste));
  EXPECT_FALSE(IG_image_is_valid(first));
  const TIMAGEINFO& info = slots_[0].info;
  EXPECT_EQ(info.fileName, "/pics/Clipboard_Paste");
  EXPECT_EQ(info.width, 100);
  EXPECT_EQ(info.bitsPerPixel, 8);
  // An 8-bit 100x50 picture is 5000 bytes plus 54.
  EXPECT_EQ(info.fileSize, 100 * 50 + 54);
  EXPECT_DOUBLE_EQ(info.zoom, 100.0);  // small pictures are shown at actual size
  EXPECT_EQ(info.resolutionX, 300);
  // The print width is pixels over dots per inch: 100 / 300 = 1/3.
  EXPECT_DOUBLE_EQ(info.printWidth, 100.0 / 300);
  EXPECT_EQ(slots_.currentInfo.fileName, info.fileName);
  EXPECT_TRUE(slots_[0].description.text.isEmpty());
  // Each paste announces the replacement once, so two pastes give two names.
  EXPECT_EQ(replaced_, (std::vector<QString>{"/pics/Clipboard_Paste", info.fileName}));
  // Each paste resets the main view and drops the brush copy.
  EXPECT_EQ(ui_.mainViewResets, 2);
  EXPECT_EQ(slots_.shadowImage, 0u);
  // A 100-pixel picture is centred in 800: (800 - 100) / 2 = 350.
  EXPECT_EQ(slots_[0].deviceRect.left, 350);
}

TEST_F(TakeClipboardImageTest, ACaptureLeavesTheSelectionAndTheBrushCopyAlone) {
  copyToClipboard(1600, 400, 24);
  const OV_IMAGE shadow = slots_.shadowImage = ovtest::makeImage(4, 4, 24);
  ASSERT_TRUE(take(ClipboardKind::kScreenCapture));
  EXPECT_EQ(slots_[0].info.fileName, "/pics/Screen_Capture");
  // A 1600-wide capture fits 800 at 800 / 1600 = 50%, with no view reset and the brush copy kept.
  EXPECT_DOUBLE_EQ(slots_[0].info.zoom, 50.0);
  EXPECT_EQ(ui_.mainViewResets, 0);
  EXPECT_EQ(slots_.shadowImage, shadow);
  // A cell is always fitted into its panel.
  copyToClipboard(100, 50, 24);
  ASSERT_TRUE(take(ClipboardKind::kScreenCapture, 3));
  // 100x50 in an 800x600 cell scales by 800 / 100 to 800%.
  EXPECT_DOUBLE_EQ(slots_[3].info.zoom, 800.0);
}

// An empty clipboard, bytes that are not a picture, and slot 27 each fail and leave slot 0's image
// and record alone, with no new announcement.
TEST_F(TakeClipboardImageTest, NoPictureOrABadOneChangesNothing) {
  copyToClipboard(20, 10, 24);
  ASSERT_TRUE(take(ClipboardKind::kPaste));
  const OV_IMAGE image = slots_[0].image;
  host_.clipboard().clear();
  EXPECT_FALSE(take(ClipboardKind::kPaste));
  host_.clipboard() = {40, 0, 0, 0, 1, 2, 3};
  EXPECT_FALSE(take(ClipboardKind::kScreenCapture));
  EXPECT_FALSE(take(ClipboardKind::kPaste, 27));
  EXPECT_EQ(slots_[0].image, image);
  EXPECT_EQ(slots_[0].info.width, 20);
  EXPECT_EQ(replaced_.size(), 1u);
}

// With the save prompt on, a paste over the modified capture first asks about slot 0 and stays put
// unless the window lets it go; during an edit it fails without asking.
TEST_F(TakeClipboardImageTest, AModifiedPictureGoesOnlyWhenTheWindowLetsItAndNeverDuringAnEdit) {
  settings_.appMode.set(ovsettings::AppMode::kSavePromptOnModified, true);
  copyToClipboard(20, 10, 24);
  ASSERT_TRUE(take(ClipboardKind::kScreenCapture));
  EXPECT_TRUE(slots_[0].info.modified);  // the capture is nowhere else
  EXPECT_TRUE(ui_.asked.empty());

  const OV_IMAGE captured = slots_[0].image;
  copyToClipboard(30, 10, 24);
  EXPECT_FALSE(take(ClipboardKind::kPaste));
  EXPECT_EQ(ui_.asked, std::vector<int>{0});
  EXPECT_EQ(slots_[0].image, captured);

  ui_.letGo = true;
  slots_.editing = true;
  EXPECT_FALSE(take(ClipboardKind::kPaste));
  EXPECT_EQ(ui_.asked.size(), 1u);
  slots_.editing = false;
  ASSERT_TRUE(take(ClipboardKind::kPaste));
  EXPECT_EQ(slots_[0].info.width, 30);
  // A paste starts unmodified, unlike a capture.
  EXPECT_FALSE(slots_[0].info.modified);
}
