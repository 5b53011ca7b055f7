// The resize dialog's state: filled from the picture, sizes in each unit, the aspect and
// resolution ticks, the percent boxes, refused sizes, pictures without a resolution, what OK
// asks for, and the unit and filter kept in the settings.
#include "tools/resample_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/limits.h"
#include "settings/reg_store.h"
#include "settings_test_env.h"

using namespace ovtools;

// The dialog's limits must equal the engine's, so any size OK accepts is one the engine takes. A
// mismatch fails the build.
static_assert(ResampleModel::kMaxSide == ov::kMaxSide);
static_assert(ResampleModel::kMaxPixels == ov::kMaxPixels);

namespace {

// 600 x 300 pixels at 300 dpi: 2 x 1 inches.
constexpr ResampleSource kPhoto{600, 300, 300, 300, 24};

// Filter 4 is "Bi Cubic" in filterNames, the same default that loadResampleSettings gives.
ResampleSettings inUnit(SizeUnit unit) {
  return {static_cast<int>(unit), 4};
}

// The unit list's order is the SizeUnit numbering stored in the settings: 1 is Inches and 3 is
// Centimeters.
TEST(ResampleModel, ListsAndTexts) {
  EXPECT_EQ(ResampleModel::unitNames(),
            (QStringList{"Pixels", "Inches", "Millimeters", "Centimeters", "Points"}));
  EXPECT_EQ(ResampleModel::filterNames(),
            (QStringList{"Nearest Neighbour", "Bilinear", "Hermite (Cubic)", "Bell Filter",
                         "Bi Cubic", "Lanczos 3", "Mitchell Filter"}));
  EXPECT_EQ(ResampleModel::percentChoices(),
            (QList<int>{10, 25, 33, 50, 75, 100, 125, 150, 200, 300}));
  EXPECT_EQ(ResampleModel::depthWarning(),
            "Selecting Resample Pixels will cause the color depth of this image to be "
            "increased to 24 bpp.");
  EXPECT_EQ(ResampleModel::caption(), "Resize / Resample Image");
}

// Resample Pixels starts ticked here only for the 24-bit picture. Maintain Resolution Aspect
// starts ticked only where X and Y resolutions match. Without settings, the unit is inches and the
// filter 4.
TEST(ResampleModel, FilledFromThePicture) {
  const struct {
    ResampleSource source;
    bool resample, resolutionAspect;
  } cases[] = {
      {{600, 300, 300, 300, 24}, true, true},
      {{600, 300, 72, 96, 8}, false, false},
      {{600, 300, 96, 96, 1}, false, true},
  };
  for (const auto& c : cases) {
    const ResampleModel model(c.source);
    EXPECT_EQ(model.pixelWidth(), 600);
    EXPECT_EQ(model.pixelHeight(), 300);
    EXPECT_EQ(model.resolutionX(), c.source.resolutionX);
    EXPECT_TRUE(model.maintainAspect());
    EXPECT_TRUE(model.sizesEnabled());
    EXPECT_EQ(model.resamplePixels(), c.resample) << c.source.bitsPerPixel;
    EXPECT_EQ(model.maintainResolutionAspect(), c.resolutionAspect) << c.source.resolutionY;
    EXPECT_EQ(model.unit(), SizeUnit::kInches);
    EXPECT_EQ(model.filter(), 4u);
  }
}

// 600 px at 300 dpi is 2 in, 50.8 mm, 5.08 cm or 144 pt. Typed widths: 1.5 in is 450 px; 25.4 mm
// is 1 in, 300 px; 1 cm is 300 / 2.54 = 118.1, rounded to 118; 36 pt is half an inch, 150 px.
TEST(ResampleModel, SizesShownAndEnteredInEachUnit) {
  const struct {
    SizeUnit unit;
    double width, height;  // 600 x 300 at 300 dpi
    double entered;        // a width typed in the unit
    int pixels;            // the width it gives
  } cases[] = {
      {SizeUnit::kPixels, 600, 300, 450, 450},         {SizeUnit::kInches, 2, 1, 1.5, 450},
      {SizeUnit::kMillimeters, 50.8, 25.4, 25.4, 300}, {SizeUnit::kCentimeters, 5.08, 2.54, 1, 118},
      {SizeUnit::kPoints, 144, 72, 36, 150},
  };
  for (const auto& c : cases) {
    ResampleModel model(kPhoto, inUnit(c.unit));
    EXPECT_DOUBLE_EQ(model.width(), c.width) << c.entered;
    EXPECT_DOUBLE_EQ(model.height(), c.height) << c.entered;
    EXPECT_TRUE(model.setWidth(c.entered));
    EXPECT_EQ(model.pixelWidth(), c.pixels) << c.entered;
    // The aspect is 2:1, so the height is half the new width, rounded: 118 gives 59.
    EXPECT_EQ(model.pixelHeight(), std::lround(c.pixels / 2.0)) << c.entered;  // aspect kept
  }
}

TEST(ResampleModel, AspectAndPercentBoxes) {
  ResampleModel model(kPhoto, inUnit(SizeUnit::kPixels));
  // 50 % of 600 is 300. With the aspect kept, the height follows to 150 and its percent reads 50.
  EXPECT_TRUE(model.setWidthPercent(50));
  EXPECT_EQ(model.pixelWidth(), 300);
  EXPECT_EQ(model.pixelHeight(), 150);
  EXPECT_DOUBLE_EQ(model.heightPercent(), 50);
  // Each percent is taken of the picture's 300, not of the current height. The width percent
  // follows, so the loop ends at 900 x 1800.
  for (const int percent : ResampleModel::percentChoices()) {
    EXPECT_TRUE(model.setHeightPercent(percent)) << percent;
    EXPECT_EQ(model.pixelHeight(), std::lround(300 * percent / 100.0)) << percent;
    EXPECT_DOUBLE_EQ(model.widthPercent(), percent) << percent;
  }
  // Without the aspect, a height of 500 leaves the width at the 1800 the 300 % step set.
  model.setMaintainAspect(false);
  EXPECT_TRUE(model.setHeight(500));
  EXPECT_EQ(model.pixelWidth(), 1800);  // left at 300 %
  EXPECT_EQ(model.pixelHeight(), 500);
}

// Each refused entry must return false and leave both pixel sizes untouched. Refusals cover a zero
// or negative size, one that rounds to zero, NaN, infinity, and sides or areas past the engine's
// limits.
TEST(ResampleModel, SizesOfNothingOrBeyondTheEngineAreRefused) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* name;
    ResampleSource source;
    bool (*enter)(ResampleModel&);
  } cases[] = {
      {"width 0", kPhoto, [](ResampleModel& m) { return m.setWidth(0); }},
      {"width rounds to 0", kPhoto, [](ResampleModel& m) { return m.setWidth(0.4); }},
      {"negative", kPhoto, [](ResampleModel& m) { return m.setHeight(-20); }},
      {"side too long", kPhoto, [](ResampleModel& m) { return m.setWidth(65536); }},
      {"percent 0", kPhoto, [](ResampleModel& m) { return m.setWidthPercent(0); }},
      {"not a number", kPhoto, [](ResampleModel& m) { return m.setWidth(nan); }},
      {"infinite", kPhoto, [](ResampleModel& m) { return m.setHeightPercent(inf); }},
      {"other side too long",
       {1, 100, 72, 72, 24},
       [](ResampleModel& m) { return m.setWidth(700); }},
      {"too many pixels",
       {30000, 30000, 72, 72, 24},
       [](ResampleModel& m) { return m.setWidth(35000); }},
      {"picture without pixels",
       {0, 0, 72, 72, 24},
       [](ResampleModel& m) { return m.setWidth(10); }},
  };
  // Every model starts in pixels, so each entered number is a pixel count or a percent.
  for (const auto& c : cases) {
    ResampleModel model(c.source, inUnit(SizeUnit::kPixels));
    EXPECT_FALSE(c.enter(model)) << c.name;
    EXPECT_EQ(model.pixelWidth(), c.source.width) << c.name;
    EXPECT_EQ(model.pixelHeight(), c.source.height) << c.name;
  }
  // result() refuses a picture without pixels, or one with a 70000 side, even when nothing was
  // edited.
  EXPECT_FALSE(ResampleModel({0, 0, 72, 72, 24}).result());
  EXPECT_FALSE(ResampleModel({70000, 10, 72, 72, 24}).result());
  // 65535 x 15258 = 999,933,030 pixels is accepted, so 65535 is an allowed side within the pixel
  // limit.
  ResampleModel largest({65535, 15258, 72, 72, 24}, inUnit(SizeUnit::kPixels));
  EXPECT_TRUE(largest.result());
}

// At 0 dpi every inch size shows 0 and typing inches is refused. Percent boxes still work on
// pixels: 640 x 480 at 50 % is 320 x 240.
TEST(ResampleModel, APictureWithoutResolutionNeverDividesByZero) {
  constexpr ResampleSource kBare{640, 480, 0, 0, 24};
  ResampleModel model(kBare);  // inches
  EXPECT_EQ(model.width(), 0.0);
  EXPECT_FALSE(model.setWidth(2));
  EXPECT_TRUE(model.setWidthPercent(50));
  EXPECT_EQ(model.pixelHeight(), 240);
  model.setMaintainPixelSize(false);
  EXPECT_TRUE(model.setResolutionX(150));  // nothing shown to keep: the pixels stay
  EXPECT_EQ(model.resolutionY(), 150);
  EXPECT_EQ(model.pixelWidth(), 320);
  EXPECT_FALSE(model.sizesEnabled());
  // The width changed, so OK resamples, and the new 150 dpi is written too.
  const auto r = model.result();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->call, ResampleCall::kResample);
  EXPECT_TRUE(r->setResolution);
}

TEST(ResampleModel, ResolutionBoxes) {
  ResampleModel model(kPhoto);  // inches
  // Pixel size is kept by default, so changing the resolution changes only the inch sizes.
  EXPECT_TRUE(model.setResolutionX(150));
  EXPECT_EQ(model.resolutionY(), 150);  // "Maintain Resolution Aspect"
  EXPECT_EQ(model.pixelWidth(), 600);   // "Maintain Pixel Size"
  // 600 px at 150 dpi is 4 inches.
  EXPECT_DOUBLE_EQ(model.width(), 4);
  // While the pixels are kept at a resolution other than the picture's, the size boxes are
  // disabled and setWidth is refused. Going back to 300 dpi enables them again.
  EXPECT_FALSE(model.sizesEnabled());
  EXPECT_FALSE(model.setWidth(1));
  // Zero, negative and 65536 dpi are refused, the same bounds as a side.
  for (const int refused : {0, -72, 65536}) EXPECT_FALSE(model.setResolutionX(refused));
  EXPECT_TRUE(model.setResolutionX(300));
  EXPECT_TRUE(model.sizesEnabled());

  model.setMaintainPixelSize(false);  // the boxes keep their 2 x 1 inches
  model.setMaintainResolutionAspect(false);
  // With neither tick, only Y changes. The kept 1 in at 600 dpi becomes 600 px high, while the
  // width stays 2 in x 300 = 600 px.
  EXPECT_TRUE(model.setResolutionY(600));
  EXPECT_EQ(model.resolutionX(), 300);
  EXPECT_EQ(model.pixelWidth(), 600);
  EXPECT_EQ(model.pixelHeight(), 600);
  EXPECT_DOUBLE_EQ(model.height(), 1);

  // In pixels the shown number is the pixel count itself, so a new resolution cannot move it.
  ResampleModel pixels(kPhoto, inUnit(SizeUnit::kPixels));
  pixels.setMaintainPixelSize(false);  // in pixels the number shown is the pixels
  EXPECT_TRUE(pixels.setResolutionX(72));
  EXPECT_EQ(pixels.pixelWidth(), 600);

  // Reset takes the resolution and size back from the picture and re-ticks resolution aspect. The
  // unticked Maintain Pixel Size stays unticked.
  model.reset();
  EXPECT_EQ(model.resolutionY(), 300);
  EXPECT_EQ(model.pixelHeight(), 300);
  EXPECT_TRUE(model.maintainResolutionAspect());
  EXPECT_FALSE(model.maintainPixelSize());
}

// Settings {0, 6} mean pixels and filter 6, which OK must pass through in every case.
TEST(ResampleModel, WhatOkAsksFor) {
  const struct {
    const char* name;
    int bits;
    bool resample;  // "Resample Pixels" ticked before OK
    int width;      // 0: the size stays
    int dpi;        // 0: the resolution stays
    bool warns;
    ResampleCall call;
    bool promote, resolution, commits;
  } cases[] = {
      {"nothing changed", 24, true, 0, 0, false, ResampleCall::kNone, false, false, false},
      {"resampled", 24, true, 300, 0, false, ResampleCall::kResample, false, false, true},
      {"256 colours", 8, true, 300, 0, true, ResampleCall::kResample, true, false, true},
      {"16 colours", 4, true, 1200, 0, true, ResampleCall::kResample, true, false, true},
      {"resized", 8, false, 300, 0, false, ResampleCall::kResize, false, false, true},
      {"resolution only", 8, true, 0, 72, true, ResampleCall::kNone, false, true, true},
  };
  for (const auto& c : cases) {
    ResampleModel model({600, 300, 300, 300, c.bits}, {0, 6});
    // Ticking Resample Pixels returns true, so the caller shows depthWarning, only for pictures
    // below 24 bits.
    EXPECT_EQ(model.setResamplePixels(c.resample), c.warns) << c.name;
    if (c.width) {
      EXPECT_TRUE(model.setWidth(c.width)) << c.name;
    }
    if (c.dpi) {
      EXPECT_TRUE(model.setResolutionX(c.dpi)) << c.name;
    }
    // No size change gives kNone. Otherwise the tick picks kResample or kResize. promoteTo24 is
    // set only when a below-24-bit picture is actually resampled, and a resolution change alone
    // still commits.
    const auto r = model.result();
    ASSERT_TRUE(r) << c.name;
    EXPECT_EQ(r->call, c.call) << c.name;
    EXPECT_EQ(r->promoteTo24, c.promote) << c.name;
    EXPECT_EQ(r->setResolution, c.resolution) << c.name;
    EXPECT_EQ(r->commits(), c.commits) << c.name;
    EXPECT_EQ(r->filter, 6u) << c.name;
    if (c.width) {
      // The aspect is kept, so 300 gives 150 and 1200 gives 600.
      EXPECT_EQ(r->height, c.width / 2) << c.name;
    }
  }
  EXPECT_FALSE(ResampleModel(kPhoto).setResamplePixels(true));  // already 24 bits
}

class ResampleSettingsTest : public SettingsTest {
 protected:
  // Both values live under the "Resize\Default" section: IDT holds the unit index, RST the filter
  // index.
  QString path() const { return ovsettings::RegStore::sectionPath("Resize\\Default"); }
};

// An empty store gives inches (1) and Bi Cubic (4). The chosen centimeters (3) and filter 5
// survive a save and reload.
TEST_F(ResampleSettingsTest, InchesAndBiCubicUntilOthersAreKept) {
  ovsettings::RegStore store;
  ResampleSettings loaded = loadResampleSettings(store);
  EXPECT_EQ(loaded.unit, 1);
  EXPECT_EQ(loaded.filter, 4);

  ResampleModel model(kPhoto, loaded);
  model.setUnit(SizeUnit::kCentimeters);
  model.setFilter(5);
  saveResampleSettings(store, model.settings());
  EXPECT_EQ(store.readInteger(path(), "IDT", -1), 3);
  EXPECT_EQ(store.readInteger(path(), "RST", -1), 5);
  loaded = loadResampleSettings(store);
  EXPECT_EQ(ResampleModel(kPhoto, loaded).unit(), SizeUnit::kCentimeters);
  EXPECT_EQ(ResampleModel(kPhoto, loaded).filter(), 5u);
}

// Units outside 0..4 and filters outside 0..6 read as the defaults; {5, 7} is one past each end.
// Values of another type, a string or raw bytes, also read as defaults.
TEST_F(ResampleSettingsTest, StoredValuesOutsideTheListsReadAsDefaults) {
  ovsettings::RegStore store;
  const struct {
    qint32 unit, filter;
  } cases[] = {{-1, -1}, {5, 7}, {99, 1000}, {INT32_MAX, INT32_MIN}};
  for (const auto& c : cases) {
    store.writeInteger(path(), "IDT", c.unit);
    store.writeInteger(path(), "RST", c.filter);
    const ResampleSettings loaded = loadResampleSettings(store);
    EXPECT_EQ(loaded.unit, 1) << c.unit;
    EXPECT_EQ(loaded.filter, 4) << c.filter;
  }
  store.writeString(path(), "IDT", "2");
  store.writeBinary(path(), "RST", QByteArray("\x02\0\0\0", 4));
  EXPECT_EQ(loadResampleSettings(store).unit, 1);
  EXPECT_EQ(loadResampleSettings(store).filter, 4);

  // The constructor applies the same bounds: unit 42 becomes inches and filter -3 becomes 4.
  // setFilter ignores 9 and keeps 4.
  const ResampleModel hostile(kPhoto, {42, -3});
  EXPECT_EQ(hostile.unit(), SizeUnit::kInches);
  EXPECT_EQ(hostile.filter(), 4u);
  ResampleModel set(kPhoto);
  set.setFilter(9);
  EXPECT_EQ(set.filter(), 4u);
}

}  // namespace
