/*
 * Loads and saves the red-eye palette's stored record, correcting a read record so the palette can
 * use it unchanged.
 */
#include "tools/red_eye_record.h"

#include <algorithm>
#include <iterator>

#include "settings/reg_store.h"

namespace ovtools {

RedEyeRecord RedEyeRecord::load(const ovsettings::RegStore& store) {
  RedEyeRecord record;
  if (!store.readRecord(kRedEyeLocation, record) || record.length != kLength ||
      record.version != kVersion) {
    return RedEyeRecord{};
  }
  record.threshold = std::clamp(record.threshold, kMinThreshold, kMaxThreshold);
  record.tolerance = std::clamp(record.tolerance, kMinTolerance, kMaxTolerance);
  // Rewrites the flag byte, so any nonzero value read becomes 1.
  record.setRestoresDefault(record.restoresDefault());
  std::fill(std::begin(record.padding), std::end(record.padding), quint8{0});
  return record;
}

bool RedEyeRecord::save(ovsettings::RegStore& store) const {
  // Starts from a default record; the current positions replace the defaults only when "Always
  // Restore Default" is off.
  RedEyeRecord stored;
  stored.setRestoresDefault(restoresDefault());
  if (!restoresDefault()) {
    stored.threshold = threshold;
    stored.tolerance = tolerance;
  }
  return store.writeRecord(kRedEyeLocation, stored);
}

}  // namespace ovtools
