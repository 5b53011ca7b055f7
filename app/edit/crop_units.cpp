#include "edit/crop_units.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "edit/crop_settings.h"

namespace ovedit {
namespace {

// How many of the unit make an inch; pixels have no fixed number.
double perInch(CropUnit unit) {
  switch (unit) {
    case CropUnit::kInches:
      return 1.0;
    case CropUnit::kMillimeters:
      return 25.4;
    case CropUnit::kCentimeters:
      return 2.54;
    case CropUnit::kPoints:
      return 72.0;
    case CropUnit::kPixels:
      break;
  }
  return 0;
}

// Pixels stay pixels, and so does everything on a picture without a usable resolution
// (the negated test also catches a NaN).
bool countsInPixels(CropUnit unit, double dpi) {
  return perInch(unit) == 0 || !(dpi >= 1);
}

}  // namespace

QStringList cropUnitNames() {
  return {"Pixels", "Inches", "Millimeters", "Centimeters", "Points"};
}

double pixelsToUnit(int pixels, CropUnit unit, double dpi) {
  if (countsInPixels(unit, dpi)) return pixels;
  return pixels / dpi * perInch(unit);
}

int unitToPixels(double value, CropUnit unit, double dpi) {
  const double pixels = countsInPixels(unit, dpi) ? value : value * dpi / perInch(unit);
  if (!std::isfinite(pixels)) return 0;
  return static_cast<int>(std::lround(std::clamp(pixels, double{INT_MIN}, double{INT_MAX})));
}

std::optional<QRect> typedCropRect(int left, int top, int width, int height, QSize picture) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if ((width == 0 && height == 0) || picture.isEmpty()) return std::nullopt;
  // A line typed as 0 by 100 is still something to crop to.
  width = std::max(width, 1);
  height = std::max(height, 1);
  left = std::clamp(left, 0, picture.width() - 1);
  top = std::clamp(top, 0, picture.height() - 1);
  return QRect(left, top, std::min(width, picture.width() - left),
               std::min(height, picture.height() - top));
}

CropResult cropToSelection(const QRect& pixels, const CropSettings& settings) {
  CropResult result;
  result.rect = {pixels.left(), pixels.top(), pixels.left() + pixels.width() - 1,
                 pixels.top() + pixels.height() - 1};
  if (settings.fixedAspect && settings.adjustResolution && settings.aspectWidth > 0) {
    const double dpi = std::floor(pixels.width() / settings.aspectWidth);
    if (dpi >= 1) result.resolution = static_cast<int>(std::min(dpi, double{INT_MAX}));
  }
  return result;
}

}  // namespace ovedit
