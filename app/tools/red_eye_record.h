// The red-eye palette's options, kept as one 20-byte record "Last" in the "Redeye" key of the
// product key. The palette reads it when it is created and writes it when it is destroyed.
#pragma once

#include <QtGlobal>
#include <type_traits>

#include "settings/vorn_reg_section.h"

namespace ovsettings {
class RegStore;
}

namespace ovtools {

#pragma pack(push, 1)
struct RedEyeRecord {
  static constexpr qint32 kLength = 20;
  static constexpr qint32 kVersion = 103002;
  // Track bar ranges; "Default" and "Always Restore Default" give 36 and 27.
  static constexpr qint32 kMinThreshold = 20;
  static constexpr qint32 kMaxThreshold = 60;
  static constexpr qint32 kDefaultThreshold = 36;
  static constexpr qint32 kMinTolerance = 1;
  static constexpr qint32 kMaxTolerance = 40;
  static constexpr qint32 kDefaultTolerance = 27;

  qint32 length = kLength;
  qint32 version = kVersion;
  qint32 threshold = kDefaultThreshold;  // "Red Threshold" track bar position
  qint32 tolerance = kDefaultTolerance;  // "Tolerance" track bar position
  quint8 alwaysRestoreDefault = 1;       // 1 ticked, 0 not
  quint8 padding[3] = {0, 0, 0};

  bool restoresDefault() const { return alwaysRestoreDefault != 0; }
  void setRestoresDefault(bool on) { alwaysRestoreDefault = on ? 1 : 0; }
  // "Default": the threshold and tolerance of a fresh record.
  void restoreDefaults() {
    threshold = kDefaultThreshold;
    tolerance = kDefaultTolerance;
  }
  // The threshold's label counts from the bottom of its track bar.
  qint32 shownThreshold() const { return threshold - kMinThreshold; }

  // The stored record with threshold and tolerance clamped into their track bars and the
  // check box read as 0 or 1. A missing record, or one of another length or version, gives
  // the default record.
  static RedEyeRecord load(const ovsettings::RegStore& store);
  // Writes the record; with "Always Restore Default" ticked the defaults 36 and 27 are
  // written in place of the current positions, so the next palette starts from them.
  bool save(ovsettings::RegStore& store) const;
};
#pragma pack(pop)
static_assert(sizeof(RedEyeRecord) == RedEyeRecord::kLength);
static_assert(std::is_trivially_copyable_v<RedEyeRecord>);

inline constexpr ovsettings::VORN_REG_SECTION kRedEyeLocation =
    ovsettings::productValue("Redeye", "Last");

}  // namespace ovtools
