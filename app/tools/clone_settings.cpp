/*
 * Loads and saves the clone brush options, clamping each loaded number into its control's range.
 */
#include "tools/clone_settings.h"

#include <algorithm>

#include "settings/reg_store.h"

namespace ovtools {

int CloneSettings::maxBrushSize(const ovsettings::RegStore& store) {
  const qint32 stored = store.readInteger(ovsettings::RegStore::sectionPath("Advanced"),
                                          "MaxBrushSize", kDefaultMaxSize);
  // A stored 1200 gives 950 and a stored 50 gives 200, so the size bar never ends below 200.
  return std::clamp(stored, kLowestMaxSize, kHighestMaxSize);
}

CloneSettings CloneSettings::load(const ovsettings::RegStore& store) {
  const QString path = ovsettings::RegStore::sectionPath(kSection);
  CloneSettings s;
  s.maxSize = maxBrushSize(store);
  // The largest size is read first because it bounds the size: a stored 600 under a largest size
  // of 300 loads as 300.
  s.size = std::clamp(store.readInteger(path, "Size", kDefaultSize), kMinSize, s.maxSize);
  s.transparency = std::clamp(store.readInteger(path, "Transparent", kDefaultTransparency),
                              kMinTransparency, kMaxTransparency);
  s.lockSource = store.readBoolean(path, "Lock", false);
  s.softEdge = store.readBoolean(path, "SoftEdge", true);
  s.ellipse = store.readBoolean(path, "Ellipse", true);
  return s;
}

bool CloneSettings::save(ovsettings::RegStore& store) const {
  const QString path = ovsettings::RegStore::sectionPath(kSection);
  bool ok = store.writeInteger(path, "Size", size);
  // &= does not short-circuit, so every value is still written after one write fails.
  ok &= store.writeInteger(path, "Transparent", transparency);
  ok &= store.writeBoolean(path, "Lock", lockSource);
  ok &= store.writeBoolean(path, "SoftEdge", softEdge);
  ok &= store.writeBoolean(path, "Ellipse", ellipse);
  return ok;
}

}  // namespace ovtools
