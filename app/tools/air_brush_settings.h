// The air brush palette's options, kept as plain values in the settings section
// "Tools\AirBrush". The palette reads them when it is created and writes them when it is
// destroyed.
#pragma once

#include <QtGlobal>

namespace ovsettings {
class RegStore;
}

namespace ovtools {

struct AirBrushSettings {
  static constexpr char kSection[] = "Tools\\AirBrush";

  static constexpr quint32 kDefaultColour = 0xFF0000;  // blue, as 0x00BBGGRR
  // The blend track bar counts tenths of a percent.
  static constexpr int kMinBlend = 1;
  static constexpr int kMaxBlend = 1000;
  static constexpr int kDefaultBlend = 300;
  static constexpr int kMinWidth = 1;
  static constexpr int kMaxWidth = 200;
  static constexpr int kDefaultWidth = 1;

  quint32 colour = kDefaultColour;    // "LastColor", 0x00BBGGRR
  int blendPosition = kDefaultBlend;  // "BlendPercent", the track bar's position
  int brushWidth = kDefaultWidth;     // "BrushWidth"
  bool ellipse = true;                // "Ellipse"; false is the rectangle brush
  bool softEdge = true;               // "SoftEdge"

  // The blend the library takes, in percent: " Blend 30%" at the default position.
  double blend() const { return blendPosition / 10.0; }

  // The stored options, each brought into its control's range: a colour keeps its low 24
  // bits, numbers are clamped. Missing values, or values of another type, give the defaults.
  static AirBrushSettings load(const ovsettings::RegStore& store);
  // True when every value was written.
  bool save(ovsettings::RegStore& store) const;

  bool operator==(const AirBrushSettings&) const = default;
};

}  // namespace ovtools
