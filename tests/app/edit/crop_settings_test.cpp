// The crop window's stored choices: one 24-byte value below HKEY_CURRENT_USER\CropWin, its
// byte layout, and the all-zero settings for anything that is not such a value.
#include "edit/crop_settings.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtEndian>
#include <cstring>
#include <limits>

#include "settings/reg_store.h"
#include "settings_test_env.h"

using namespace ovedit;
using ovsettings::RegStore;

namespace {

// A stored value as another copy of the program could have left it.
QByteArray stored(quint32 unit, double aspectWidth, double aspectHeight,
                  QByteArray flags = QByteArray("\x01\x00\x01\x00", 4)) {
  // Builds the 24-byte layout by hand: the unit as a little-endian 32-bit word, four flag bytes,
  // then the two aspects as little-endian doubles.
  QByteArray bytes(4, '\0');
  qToLittleEndian(unit, bytes.data());
  bytes += flags;
  for (const double value : {aspectWidth, aspectHeight}) {
    quint64 bits;
    // Copies the double's bits into an integer so they can be written in little-endian order
    // whatever the host's byte order.
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray eight(8, '\0');
    qToLittleEndian(bits, eight.data());
    bytes += eight;
  }
  return bytes;
}

class CropSettingsTest : public SettingsTest {};

}  // namespace

TEST_F(CropSettingsTest, WithoutAStoredValueEverythingIsZero) {
  const CropSettings settings = loadCropSettings(RegStore());
  // Every field zero means pixels, no fixed aspect and zero aspects.
  EXPECT_EQ(settings, CropSettings{});
  EXPECT_EQ(settings.unit, CropUnit::kPixels);
  EXPECT_FALSE(settings.fixedAspect);
  EXPECT_EQ(settings.aspectWidth, 0);
  EXPECT_EQ(settings.aspectHeight, 0);
}

TEST_F(CropSettingsTest, ARoundTripKeepsEveryFieldInTheStoredLayout) {
  RegStore store;
  // The flag bytes follow the fields after the unit: fixedAspect and adjustResolution on and
  // fitToWindow off give bytes 1, 1, 0, 0, and centimetres give a unit word of 3.
  const CropSettings settings{CropUnit::kCentimeters, true, true, false, 4.0, 6.0};
  ASSERT_TRUE(saveCropSettings(store, settings));
  EXPECT_EQ(loadCropSettings(store), settings);

  const auto bytes = store.readBytes("\\CropWin", "DlgData");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, stored(3, 4.0, 6.0, QByteArray("\x01\x01\x00\x00", 4)));
  // Checks the doubles' bytes literally rather than through stored(), so an error shared by both
  // builders would still show.
  EXPECT_EQ(bytes->mid(8), QByteArray("\0\0\0\0\0\0\x10\x40\0\0\0\0\0\0\x18\x40", 16));
  // Directly below the hive, not in the program's own key.
  EXPECT_FALSE(store.valueExists(RegStore::sectionPath("CropWin"), "DlgData"));
}

TEST_F(CropSettingsTest, AValueOfAnotherSizeOrTypeGivesTheZeroSettings) {
  RegStore store;
  const QByteArray good = stored(2, 5, 7);
  // 23, 25 and 4 bytes each fall back to the zero settings; only exactly 24 bytes are read.
  for (const QByteArray& bad : {good.left(23), good + '\0', good.left(4)}) {
    SCOPED_TRACE(bad.size());
    ASSERT_TRUE(store.writeBinary(kCropSettingsKey, kCropSettingsValue, bad));
    EXPECT_EQ(loadCropSettings(store), CropSettings{});
  }
  // A 32-bit word is refused even when its value is 24, so the type must be binary as well.
  ASSERT_TRUE(store.writeDword(kCropSettingsKey, kCropSettingsValue, 24));
  EXPECT_EQ(loadCropSettings(store), CropSettings{});
}

TEST_F(CropSettingsTest, UnknownUnitsReadAsPixelsAndBadAspectsAsZero) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    quint32 unit;
    double aspectWidth, aspectHeight;
    CropUnit wantUnit;
    double wantWidth, wantHeight;
  };
  // Units 0 to 4 map in order, so 4 is points; 5 and 0xFFFFFFFF fall back to pixels, and a
  // negative, NaN or infinite aspect reads as 0 while the other aspect is kept.
  const Case cases[] = {
      {4, 2.5, 3.5, CropUnit::kPoints, 2.5, 3.5},
      {5, 4, 6, CropUnit::kPixels, 4, 6},
      {0xFFFFFFFFu, -4, 6, CropUnit::kPixels, 0, 6},
      {1, kNaN, kInf, CropUnit::kInches, 0, 0},
  };
  RegStore store;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    ASSERT_TRUE(store.writeBinary(kCropSettingsKey, kCropSettingsValue,
                                  stored(c.unit, c.aspectWidth, c.aspectHeight)));
    const CropSettings settings = loadCropSettings(store);
    EXPECT_EQ(settings.unit, c.wantUnit);
    EXPECT_EQ(settings.aspectWidth, c.wantWidth);
    EXPECT_EQ(settings.aspectHeight, c.wantHeight);
    // The default flag bytes 1, 0, 1, 0 give fixedAspect on, adjustResolution off and fitToWindow
    // on.
    EXPECT_TRUE(settings.fixedAspect);
    EXPECT_FALSE(settings.adjustResolution);
    EXPECT_TRUE(settings.fitToWindow);  // any non-zero byte
  }
}
