// The crop window's choices between runs: one binary value of 24 bytes, "DlgData" under the
// key "CropWin" directly below HKEY_CURRENT_USER (not under the product key).
//
// Stored layout, little-endian: the unit index (32 bits), one byte each for fixed aspect,
// adjust image resolution and fit to window, one zero byte, then the aspect width and the
// aspect height as 64-bit doubles.
#pragma once

#include <QtGlobal>

#include "edit/crop_units.h"

namespace ovsettings {
class RegStore;
}

namespace ovedit {

inline constexpr char kCropSettingsKey[] = "\\CropWin";
inline constexpr char kCropSettingsValue[] = "DlgData";

struct CropSettings {
  static constexpr qsizetype kLength = 24;

  CropUnit unit = CropUnit::kPixels;
  bool fixedAspect = false;
  bool adjustResolution = false;  // "Adjust Image Resolution"
  bool fitToWindow = false;
  double aspectWidth = 0;
  double aspectHeight = 0;

  bool operator==(const CropSettings&) const = default;
};

// The stored choices; a missing value, or one that is not exactly 24 bytes of binary data,
// gives the all-zero settings. A unit index outside the five units reads as "Pixels", and an
// aspect value that is negative or not finite reads as 0.
CropSettings loadCropSettings(const ovsettings::RegStore& store);
// True when the value was written.
bool saveCropSettings(ovsettings::RegStore& store, const CropSettings& settings);

}  // namespace ovedit
