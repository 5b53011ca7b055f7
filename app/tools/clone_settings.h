// The clone palette's options, kept as plain values in the settings section "Cloning". The
// largest brush comes from "Advanced"/"MaxBrushSize", which the options dialog owns; the
// palette only reads it.
#pragma once

#include <QtGlobal>

namespace ovsettings {
class RegStore;
}

namespace ovtools {

struct CloneSettings {
  static constexpr char kSection[] = "Cloning";

  static constexpr int kMinSize = 1;
  static constexpr int kDefaultSize = 10;
  // Bounds of the stored largest size.
  static constexpr int kDefaultMaxSize = 200;
  static constexpr int kLowestMaxSize = 200;
  static constexpr int kHighestMaxSize = 950;
  static constexpr int kMinTransparency = 0;
  static constexpr int kMaxTransparency = 99;
  static constexpr int kDefaultTransparency = 50;

  int maxSize = kDefaultMaxSize;            // the size controls' upper end; never written
  int size = kDefaultSize;                  // "Size"
  int transparency = kDefaultTransparency;  // "Transparent", percent
  bool lockSource = false;                  // "Lock": "Lock Source Area"
  bool softEdge = true;                     // "SoftEdge"
  bool ellipse = true;                      // "Ellipse"; false is the rectangle brush

  // "Advanced"/"MaxBrushSize" clamped to 200 … 950; 200 when missing.
  static int maxBrushSize(const ovsettings::RegStore& store);

  // The stored options with the largest size, each clamped into its control's range.
  // Missing values, or values of another type, give the defaults.
  static CloneSettings load(const ovsettings::RegStore& store);
  // Writes the five values of "Cloning"; true when every one was written.
  bool save(ovsettings::RegStore& store) const;

  bool operator==(const CloneSettings&) const = default;
};

}  // namespace ovtools
