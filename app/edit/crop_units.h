// The numbers of the crop window: the units its edits show, the rectangle typed into them and
// what "Crop To Selection" hands back. Every rectangle here is in the picture's pixels.
#pragma once

#include <QRect>
#include <QSize>
#include <QStringList>
#include <optional>

#include "ovengine/ov_types.h"

namespace ovedit {

struct CropSettings;

// In the order of the "&Units" box; the stored unit index is the enumerator's value.
enum class CropUnit { kPixels, kInches, kMillimeters, kCentimeters, kPoints };
inline constexpr int kCropUnitCount = 5;

// "Pixels", "Inches", "Millimeters", "Centimeters", "Points".
QStringList cropUnitNames();

// A length of the picture in `unit`, measured with the picture's resolution `dpi` (the
// horizontal one for left and width, the vertical one for top and height). A picture below
// 1 dpi has no physical size: every unit then counts in pixels, so nothing divides by zero.
double pixelsToUnit(int pixels, CropUnit unit, double dpi);
// The way back, to the nearest pixel.
int unitToPixels(double value, CropUnit unit, double dpi);

// The rectangle typed into the edits (pixels). A zero width counts as 1 when the height is
// not zero and the other way round; both zero (or an empty picture) give nothing. The result
// stays inside a picture of `picture` size: the corner on the picture, the width at most the
// picture's width less `left`, the height likewise.
std::optional<QRect> typedCropRect(int left, int top, int width, int height, QSize picture);

struct CropResult {
  OV_RECT rect{};                 // the pixels to keep, right and bottom inclusive
  std::optional<int> resolution;  // dots per inch for the cropped picture, both directions
};

// "Crop To Selection" for the typed rectangle `pixels` (its width and height at least 1).
// With a fixed aspect and "adjust image resolution" the crop is given a resolution at which
// it measures the aspect width in inches: floor(width ÷ aspect width) dpi. No resolution
// without those, for an aspect width of 0 or less, or when that would be below 1 dpi.
CropResult cropToSelection(const QRect& pixels, const CropSettings& settings);

}  // namespace ovedit
