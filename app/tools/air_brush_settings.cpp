/*
 * Reads and writes the air brush options in one settings section. Load brings each stored value
 * into its control's range, and save writes all five values back.
 */
#include "tools/air_brush_settings.h"

#include <algorithm>

#include "settings/reg_store.h"

namespace ovtools {
namespace {

// The swatch holds plain RGB colours; a high byte would name a palette entry instead.
constexpr quint32 kRgbMask = 0x00FFFFFF;

}  // namespace

AirBrushSettings AirBrushSettings::load(const ovsettings::RegStore& store) {
  const QString path = ovsettings::RegStore::sectionPath(kSection);
  AirBrushSettings s;
  // The mask keeps the low 24 bits, so a stored 0xFF123456 loads as 0x00123456 and the swatch
  // always gets a plain colour.
  s.colour = store.readDword(path, "LastColor", kDefaultColour) & kRgbMask;
  s.blendPosition =
      std::clamp(store.readInteger(path, "BlendPercent", kDefaultBlend), kMinBlend, kMaxBlend);
  s.brushWidth =
      std::clamp(store.readInteger(path, "BrushWidth", kDefaultWidth), kMinWidth, kMaxWidth);
  s.ellipse = store.readBoolean(path, "Ellipse", true);
  s.softEdge = store.readBoolean(path, "SoftEdge", true);
  return s;
}

bool AirBrushSettings::save(ovsettings::RegStore& store) const {
  const QString path = ovsettings::RegStore::sectionPath(kSection);
  bool ok = store.writeDword(path, "LastColor", colour);
  // With &=, a failed write does not stop the later ones, and the result is false if any write
  // failed.
  ok &= store.writeInteger(path, "BlendPercent", blendPosition);
  ok &= store.writeInteger(path, "BrushWidth", brushWidth);
  ok &= store.writeBoolean(path, "Ellipse", ellipse);
  ok &= store.writeBoolean(path, "SoftEdge", softEdge);
  return ok;
}

}  // namespace ovtools
