// The crop window's numbers: the units and their conversions, the typed rectangle kept inside
// the picture, and what "Crop To Selection" returns.
#include "edit/crop_units.h"

#include <gtest/gtest.h>

#include <limits>

#include "edit/crop_settings.h"

using namespace ovedit;

TEST(CropUnits, TheUnitsInTheirStoredOrder) {
  // The list's index is the stored unit number, so the order must not change.
  EXPECT_EQ(cropUnitNames(),
            (QStringList{"Pixels", "Inches", "Millimeters", "Centimeters", "Points"}));
  EXPECT_EQ(cropUnitNames().size(), kCropUnitCount);
  EXPECT_EQ(static_cast<int>(CropUnit::kPoints), 4);
}

TEST(CropUnits, PixelsConvertToEachUnitAndBack) {
  struct Case {
    CropUnit unit;
    double dpi;
    int pixels;
    double value;
  };
  // Each case holds both ways: 150 px at 300 dpi is 0.5 in; 100 px at 100 dpi is one inch, 25.4
  // mm; 250 px at 100 dpi is 2.5 in, 6.35 cm; 288 px at 144 dpi is 2 in, 144 points.
  const Case cases[] = {
      {CropUnit::kPixels, 300, 150, 150},       {CropUnit::kInches, 300, 150, 0.5},
      {CropUnit::kMillimeters, 100, 100, 25.4}, {CropUnit::kCentimeters, 100, 250, 6.35},
      {CropUnit::kPoints, 144, 288, 144},       {CropUnit::kInches, 72, 100, 100.0 / 72},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(cropUnitNames()[static_cast<int>(c.unit)].toStdString());
    EXPECT_NEAR(pixelsToUnit(c.pixels, c.unit, c.dpi), c.value, 1e-9);
    EXPECT_EQ(unitToPixels(c.value, c.unit, c.dpi), c.pixels);
  }
  // 0.5049 in at 100 dpi is 50.49 px, rounded to 50.
  EXPECT_EQ(unitToPixels(0.5049, CropUnit::kInches, 100), 50);  // to the nearest pixel
}

TEST(CropUnits, APictureWithoutResolutionCountsInPixels) {
  // A resolution of 0, 0.5, a negative value or NaN leaves every unit counting pixels both ways.
  for (const double dpi : {0.0, 0.5, -72.0, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(dpi);
    for (const CropUnit unit : {CropUnit::kInches, CropUnit::kMillimeters, CropUnit::kPoints}) {
      EXPECT_EQ(pixelsToUnit(120, unit, dpi), 120);
      EXPECT_EQ(unitToPixels(120, unit, dpi), 120);
    }
  }
}

TEST(CropUnits, TheTypedRectangleStaysInsideThePicture) {
  struct Case {
    int left, top, width, height;
    std::optional<QRect> want;
  };
  // In a 640 x 480 picture a zero side becomes one pixel, but two zero sides give nothing; a
  // rectangle at 600, 400 is cut to 40 x 80, and one starting beyond the picture moves to its last
  // pixel, 639, 479, as 1 x 1.
  const Case cases[] = {
      {10, 20, 300, 200, QRect(10, 20, 300, 200)},
      {10, 20, 0, 100, QRect(10, 20, 1, 100)},  // a zero width counts as one pixel
      {10, 20, 50, 0, QRect(10, 20, 50, 1)},
      {10, 20, 0, 0, std::nullopt},
      {-5, 20, 0, -3, std::nullopt},
      {600, 400, 100, 100, QRect(600, 400, 40, 80)},
      {700, 500, 10, 10, QRect(639, 479, 1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << "," << c.top << " " << c.width << "x" << c.height);
    EXPECT_EQ(typedCropRect(c.left, c.top, c.width, c.height, QSize(640, 480)), c.want);
  }
  // An empty picture admits no rectangle.
  EXPECT_EQ(typedCropRect(0, 0, 10, 10, QSize()), std::nullopt);
}

TEST(CropUnits, CropToSelectionSetsTheResolutionOnlyForAFixedAspectThatAdjustsIt) {
  struct Case {
    int width;
    bool fixedAspect, adjustResolution;
    double aspectWidth;
    std::optional<int> want;
  };
  // The resolution is the width over aspectWidth with the fraction dropped: 1200 / 4 = 300, 1203 /
  // 4 = 300.75 gives 300, 1200 / 3.5 = 342.86 gives 342; 3 / 4 = 0.75 gives none, as do
  // aspectWidth 0 and either flag off.
  const Case cases[] = {
      {1200, true, true, 4, 300},  // the crop measures 4 inches across
      {1203, true, true, 4, 300},           {1200, true, true, 3.5, 342},
      {1200, false, true, 4, std::nullopt}, {1200, true, false, 4, std::nullopt},
      {1200, true, true, 0, std::nullopt},  {3, true, true, 4, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " / " << c.aspectWidth);
    CropSettings settings;
    settings.fixedAspect = c.fixedAspect;
    settings.adjustResolution = c.adjustResolution;
    settings.aspectWidth = c.aspectWidth;
    settings.aspectHeight = 6;
    const CropResult result = cropToSelection(QRect(10, 20, c.width, 800), settings);
    EXPECT_EQ(result.rect.left, 10);
    EXPECT_EQ(result.rect.top, 20);
    // The result's right and bottom are inclusive: left + width - 1, and 20 + 800 - 1 = 819.
    EXPECT_EQ(result.rect.right, 10 + c.width - 1);
    EXPECT_EQ(result.rect.bottom, 819);
    EXPECT_EQ(result.resolution, c.want);
  }
}
