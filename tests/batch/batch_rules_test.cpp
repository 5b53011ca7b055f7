// The arithmetic and the choice rules of a batch, apart from any file.
#include <gtest/gtest.h>

#include "batch/batch_texts.h"
#include "batch/choice_rules.h"
#include "batch/size_rules.h"
#include "batch/target_formats.h"
#include "ovengine/ovengine.h"

namespace ovbatch {
namespace {

// Compares all four edges so EXPECT_TRUE can check crop rectangles. The rectangles here are
// inclusive, so right is left + width - 1.
bool operator==(const OV_RECT& a, const OV_RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// With left 10, top 20, width 100 and height 50, the rectangle runs from 10 to 109 across and from
// 20 to 69 down.
TEST(BatchCrop, RectanglesFollowTheMode) {
  CropOptions plain;
  plain.mode = CropMode::kLocationAndSize;
  plain.left = 10, plain.top = 20, plain.width = 100, plain.height = 50;
  EXPECT_TRUE(cropRect(plain, {640, 480}) == (OV_RECT{10, 20, 109, 69}));

  CropOptions centred = plain;
  centred.center = true;  // (640 - 100) / 2, (481 - 50) / 2 with integer division
  // Centring replaces left and top with the centred position: 270 + 100 - 1 = 369 and 215 + 50 - 1
  // = 264.
  EXPECT_TRUE(cropRect(centred, {640, 481}) == (OV_RECT{270, 215, 369, 264}));

  CropOptions margins = plain;
  margins.mode = CropMode::kSpecifiedDimensions;  // "Right" and "Bottom" are kept off
  margins.width = 30, margins.height = 40;
  // In this mode the four values act as margins from the edges: 640 - 30 - 1 = 609 and 480 - 40 -
  // 1 = 439.
  EXPECT_TRUE(cropRect(margins, {640, 480}) == (OV_RECT{10, 20, 609, 439}));
}

// The cases place the limits of the minimum and maximum rules at 640 by 480 for a fresh
// CropOptions. One pixel short in either direction is too small, and one over in either direction
// is too large. kAll crops even a 10 by 10 picture.
TEST(BatchCrop, ExpectedSizeDecides) {
  struct Case {
    CropIf rule;
    Size image;
    CropDecision want;
  } cases[] = {
      {CropIf::kAll, {10, 10}, CropDecision::kCrop},
      {CropIf::kMinimum, {640, 480}, CropDecision::kCrop},
      {CropIf::kMinimum, {639, 2000}, CropDecision::kTooSmall},
      {CropIf::kMinimum, {2000, 479}, CropDecision::kTooSmall},
      {CropIf::kMaximum, {640, 480}, CropDecision::kCrop},
      {CropIf::kMaximum, {641, 10}, CropDecision::kTooLarge},
      {CropIf::kMaximum, {10, 481}, CropDecision::kTooLarge},
  };
  for (const Case& c : cases) {
    CropOptions crop;
    crop.cropIf = c.rule;
    // The streamed size names the failing case in the test output.
    EXPECT_EQ(cropDecision(crop, c.image), c.want) << c.image.width << "x" << c.image.height;
  }
}

// Worked cases: with kHeight, a height of 100 on 1600x1200 gives a width of 1600*100/1200 = 133.3,
// kept as 133. 900x1600 into 640x480 first gives 640 by 1138, which overflows, so the height
// becomes 480 and the width 900*480/1600 = 270. Percent 50 of 333x101 rounds 166.5 and 50.5 up to
// 167 and 51. A percent of 0 acts as 1, and no side drops below 1.
TEST(BatchResize, SizesFollowTheRule) {
  struct Case {
    ResizeMode mode;
    SizeRule rule;
    int width, height, percent;
    Size image;
    Size want;
  } cases[] = {
      {ResizeMode::kDefinedSize, SizeRule::kWidth, 640, 480, 0, {1600, 1200}, {640, 480}},
      {ResizeMode::kDefinedSize, SizeRule::kHeight, 640, 100, 0, {1600, 1200}, {133, 100}},
      // Width first; when the height then exceeds its box, the height decides.
      {ResizeMode::kDefinedSize, SizeRule::kWidthAndHeight, 640, 480, 0, {1600, 900}, {640, 360}},
      {ResizeMode::kDefinedSize, SizeRule::kWidthAndHeight, 640, 480, 0, {900, 1600}, {270, 480}},
      {ResizeMode::kPercent, SizeRule::kWidthAndHeight, 0, 0, 50, {333, 101}, {167, 51}},
      {ResizeMode::kPercent, SizeRule::kWidthAndHeight, 0, 0, 0, {1000, 300}, {10, 3}},  // 1 %
      {ResizeMode::kPercent, SizeRule::kWidthAndHeight, 0, 0, 1, {50, 20}, {1, 1}},     // floor
      {ResizeMode::kDefinedSize, SizeRule::kWidth, 4, 480, 0, {4000, 10}, {4, 1}},
  };
  for (const Case& c : cases) {
    ResizeOptions r;
    r.mode = c.mode, r.rule = c.rule, r.width = c.width, r.height = c.height, r.percent = c.percent;
    // resizedSize gives no size when the picture is to stay as it is; every case here expects a
    // size.
    const std::optional<Size> got = resizedSize(r, c.image);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, c.want) << c.image.width << "x" << c.image.height;
  }
}

// With a fresh ResizeOptions, 639x479 is smaller than 640x480 both ways and is left alone. 639x480
// is not smaller in height, so it is resized. The placement centres the picture: (480 - 359) / 2 =
// 60.5 gives a top offset of 60.
TEST(BatchResize, SmallerPicturesStayWhenAsked) {
  ResizeOptions r;
  r.mode = ResizeMode::kDefinedSize;
  r.dontExpand = true;
  EXPECT_FALSE(resizedSize(r, {639, 479}));
  EXPECT_TRUE(resizedSize(r, {639, 480}));  // only pictures smaller both ways stay
  const OV_POINT at = canvasPlacement({640, 480}, {640, 359});
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, 60);
}

// The depth a picture of `bits` has when saved under each of the 19 formats' codes.
TEST(BatchSave, PromotionsBeforeTheSave) {
  // Index: depth after the save rules for 1, 4, 8 and 24 bits.
  const std::map<int, std::array<int, 4>> want = {
      {1, {1, 4, 8, 24}},   {2, {1, 4, 8, 24}},  {3, {1, 4, 8, 24}},  {4, {1, 4, 8, 24}},
      {5, {1, 4, 8, 24}},   {6, {4, 4, 8, 24}},  {7, {8, 8, 8, 24}},  {8, {1, 4, 8, 24}},
      {9, {8, 8, 8, 24}},   {10, {1, 4, 8, 24}}, {11, {8, 8, 8, 24}}, {12, {8, 8, 8, 24}},
      {13, {8, 8, 8, 24}},  {14, {8, 8, 8, 24}}, {15, {1, 4, 8, 24}}, {16, {8, 8, 8, 24}},
      {17, {1, 4, 8, 24}},  {18, {8, 8, 8, 24}}, {19, {8, 8, 8, 24}},
  };
  const int depths[] = {1, 4, 8, 24};
  // Each of the 19 indices is turned into an engine code through saveCode, using a BMP source.
  for (int index = 1; index <= kTargetFormatCount; ++index) {
    FormatOptions format;
    format.formatIndex = index;
    const int code = saveCode(format, IG_FORMAT_BMP, 0).code;
    for (int i = 0; i < 4; ++i) {
      int bits = depths[i];
      // Each promotion step replaces the depth, so bits ends at the last step's depth, or stays at
      // its start when the list is empty.
      for (const SavePromotion& step : savePromotions(code, bits)) bits = step.bits;
      EXPECT_EQ(bits, want.at(index)[static_cast<size_t>(i)])
          << targetFormat(index)->caption << " from " << depths[i] << " bits";
    }
  }
  // A 4-bit picture saved as PSD needs a single step, whose text is the line the batch log shows.
  const std::vector<SavePromotion> psd = savePromotions(IG_FORMAT_PSD, 4);
  ASSERT_EQ(psd.size(), 1u);
  EXPECT_STREQ(psd[0].text, "Format Color Promote to 8 bpp");
}

TEST(BatchSave, CodesAndQuality) {
  FormatOptions format;  // "Original Format": the source's format and compression, quality 100
  format.jpegQuality = 40;
  // Under Original Format the code follows the source's TIFF format and LZW compression. The
  // reported quality is 100 even though jpegQuality holds 40.
  EXPECT_EQ(saveCode(format, IG_FORMAT_TIF, IG_COMPRESSION_LZW).code, 40 + 8 * 65536);
  EXPECT_EQ(saveCode(format, IG_FORMAT_TIF, IG_COMPRESSION_LZW).jpegQuality, 100);
  chooseFormat(format, kTiffIndex);
  chooseTiffCompression(format, IG_COMPRESSION_CCITT_G4);
  // Once TIFF is chosen, the chosen compression sets the code, not the source's. The two TIFF
  // codes differ only in the multiple of 65536.
  EXPECT_EQ(saveCode(format, IG_FORMAT_BMP, 0).code, 40 + 4 * 65536);
  chooseFormat(format, kJpegIndex);
  // JPEG uses the plain format code and, unlike Original Format, carries the user's quality of 40.
  EXPECT_EQ(saveCode(format, IG_FORMAT_BMP, 0).code, IG_FORMAT_JPG);
  EXPECT_EQ(saveCode(format, IG_FORMAT_BMP, 0).jpegQuality, 40);
}

// A format or compression can force a depth and mark it forced. A later choice that forces nothing
// resets a forced depth to kNoChange, but keeps a depth the user picked with chooseDepth.
TEST(BatchChoices, FormatsAndCompressionsForceDepths) {
  FormatOptions f;
  chooseFormat(f, kXbmIndex);
  EXPECT_EQ(f.depth, TargetDepth::k1);
  EXPECT_TRUE(f.depthForced);
  chooseFormat(f, kGifIndex);
  EXPECT_EQ(f.depth, TargetDepth::k8);
  chooseFormat(f, 10);  // PNG forces nothing: the forced depth goes
  EXPECT_EQ(f.depth, TargetDepth::kNoChange);
  EXPECT_FALSE(f.depthForced);

  chooseDepth(f, TargetDepth::k4);  // the user's own depth stays through other formats
  chooseFormat(f, 1);
  EXPECT_EQ(f.depth, TargetDepth::k4);

  chooseFormat(f, kTiffIndex);
  // LZW and CCITT G3 2D lock the depth at 8 and 1 bits. PackBits releases the lock and returns the
  // depth to kNoChange.
  chooseTiffCompression(f, IG_COMPRESSION_LZW);
  EXPECT_EQ(f.depth, TargetDepth::k8);
  EXPECT_TRUE(depthLocked(f));
  chooseTiffCompression(f, IG_COMPRESSION_CCITT_G3_2D);
  EXPECT_EQ(f.depth, TargetDepth::k1);
  EXPECT_TRUE(depthLocked(f));
  cancelReduction(f);  // a forced depth survives a cancelled reduction dialog
  EXPECT_EQ(f.depth, TargetDepth::k1);
  chooseTiffCompression(f, IG_COMPRESSION_PACKED_BITS);
  EXPECT_FALSE(depthLocked(f));
  EXPECT_EQ(f.depth, TargetDepth::kNoChange);
  chooseDepth(f, TargetDepth::k4);
  // With no forced depth, cancelling the reduction dialog undoes the user's 4 bits as well.
  cancelReduction(f);
  EXPECT_EQ(f.depth, TargetDepth::kNoChange);

  EXPECT_EQ(tiffSaveCode(IG_COMPRESSION_CCITT_G3_2D), 40 + 5 * 65536);
}

// A fresh BatchOptions has nothing to do, and a name addition does not count. Each lambda below
// changes one option from the defaults, and any single one is enough.
TEST(BatchChoices, ProcessNeedsOneOperation) {
  BatchOptions o;
  EXPECT_FALSE(canProcess(o));
  o.destination.addition = "_web";  // a name alone is no operation
  EXPECT_FALSE(canProcess(o));
  for (auto change : std::vector<void (*)(BatchOptions&)>{
           [](BatchOptions& b) { b.crop.mode = CropMode::kLocationAndSize; },
           [](BatchOptions& b) { b.rotation = Rotation::kRotate180; },
           [](BatchOptions& b) { b.resize.mode = ResizeMode::kPercent; },
           [](BatchOptions& b) { b.format.depth = TargetDepth::k24; },
           [](BatchOptions& b) { b.format.formatIndex = 3; },
           [](BatchOptions& b) { b.format.grayscale = true; }}) {
    BatchOptions one;
    change(one);
    EXPECT_TRUE(canProcess(one));
  }
  // Each of the nine characters is refused on its own, and a name containing any of them is
  // refused.
  for (char c : std::string("\\/:*?\"<>|")) EXPECT_FALSE(isAllowedInName(static_cast<char32_t>(c)));
  EXPECT_TRUE(isAllowedName("_web (2)"));
  EXPECT_FALSE(isAllowedName("a:b"));
}

TEST(BatchNames, OutputAndCopyNames) {
  FormatOptions jpeg;
  jpeg.formatIndex = kJpegIndex;
  DestinationOptions after{"", "_web", false, false};
  // Only the last extension is replaced, so photo.tar.gif keeps .tar. Under Original Format the
  // extension keeps its case, and a name without an extension just gains the addition.
  EXPECT_EQ(outputName("photo.gif", jpeg, after), "photo_web.jpg");
  DestinationOptions before{"", "web_", true, false};
  EXPECT_EQ(outputName("photo.tar.gif", jpeg, before), "web_photo.tar.jpg");
  FormatOptions original;
  EXPECT_EQ(outputName("Photo.GIF", original, after), "Photo_web.GIF");
  EXPECT_EQ(outputName("README", original, after), "README_web");

  const std::vector<std::string> chain = {"photo_web.jpg", "Copy of photo_web.jpg",
                                          "Copy (1) of photo_web.jpg", "Copy (2) of photo_web.jpg"};
  // Each name leads to the next: the first copy gets "Copy of", and later copies get a counter
  // from 1.
  for (size_t i = 0; i + 1 < chain.size(); ++i) EXPECT_EQ(copyName(chain[i]), chain[i + 1]);
  EXPECT_EQ(copyName("Copy (9) of x.jpg"), "Copy (10) of x.jpg");
  // A counter of 10 is not advanced again; the whole name gets a new "Copy of" prefix instead. A
  // counter that is not a number gives "Copy (2)".
  EXPECT_EQ(copyName("Copy (10) of x.jpg"), "Copy of Copy (10) of x.jpg");
  EXPECT_EQ(copyName("Copy (a) of x.jpg"), "Copy (2) of x.jpg");
}

TEST(BatchTexts, TimesAndNames) {
  std::tm t{};
  // tm_mon counts from 0, so the month shows as 3, and tm_year 125 shows as 25. Minutes and
  // seconds are padded to two digits.
  t.tm_year = 125, t.tm_mon = 2, t.tm_mday = 7, t.tm_hour = 14, t.tm_min = 5, t.tm_sec = 9;
  EXPECT_EQ(batchFolderName(t), "Batch(3_7_25_14_05)");
  EXPECT_EQ(logFileName(t), "Batch(3_7_25_14-05-09).log");
  // 3723 s is 3600 + 120 + 3.
  EXPECT_EQ(totalTimeText(3723), "Total Operation Time: 1 Hr. 2 Min. 3 Sec.");
  // 59 s elapsed for 1 of 2 files leaves 59 s; 60 s leaves a minute.
  EXPECT_EQ(remainingTimeText(59.9, 1, 2), "Estimated Time Remaining 59 Sec.");
  EXPECT_EQ(remainingTimeText(60.0, 1, 2), "Estimated Time Remaining 1 Min. 0 Sec.");
  // 10 s for 3 files is 3.33 s each. 7 files remain, giving 23.3 s, shown as 23. One of three
  // files gives 33 %.
  EXPECT_EQ(remainingTimeText(10.0, 3, 10), "Estimated Time Remaining 23 Sec.");
  EXPECT_EQ(percentText(1, 3), "33 %");
}

// Indices run from 1 to 19, so 0 and 20 have no format. An extension the engine only reads maps to
// 0. The lookup accepts any case, with or without a leading dot.
TEST(BatchFormats, TheNineteenFormatsComeFromTheEngine) {
  EXPECT_EQ(targetFormat(kJpegIndex)->extension, ".jpg");
  EXPECT_EQ(targetFormat(kJpegIndex)->caption, " JPEG (*.JPG)");
  EXPECT_EQ(targetFormat(kTiffIndex)->engineFormat, IG_FORMAT_TIF);
  EXPECT_EQ(targetFormatForExtension("TIF"), kTiffIndex);
  EXPECT_EQ(targetFormatForExtension(".xwd"), 19);
  EXPECT_EQ(targetFormatForExtension("pcd"), 0);  // read only
  EXPECT_EQ(targetFormat(0), nullptr);
  EXPECT_EQ(targetFormat(20), nullptr);
}

}  // namespace
}  // namespace ovbatch
