/*
 * Implements ResampleModel, which holds the size in whole pixels and converts it to and from the
 * chosen unit through the current resolution, and loads and saves the unit and filter. Each size
 * or resolution setter computes the candidate first, tests it with fits(), and only then stores
 * it, so a refused entry leaves the model untouched. The dialog reads the getters after each
 * accepted change, and result() turns the final state into the command's request.
 */
#include "tools/resample_model.h"

#include <algorithm>
#include <cmath>

#include "settings/reg_store.h"

namespace ovtools {
namespace {

constexpr char kSection[] = "Resize\\Default";
constexpr char kUnitValue[] = "IDT";
constexpr char kFilterValue[] = "RST";
constexpr int kUnitCount = 5;
constexpr int kFilterCount = 7;

bool fits(double width, double height) {
  if (!(width >= 1 && height >= 1 && width <= ResampleModel::kMaxSide &&
        height <= ResampleModel::kMaxSide))
    return false;  // also NaN
  return static_cast<qint64>(width) * static_cast<qint64>(height) <= ResampleModel::kMaxPixels;
}

bool validResolution(int dpi) {
  return dpi >= 1 && dpi <= ResampleModel::kMaxResolution;
}

// Reads one choice, with `fallback` when absent; a value outside 0 to count-1 also gives the
// fallback, e.g. a stored filter of 7 gives 4.
int storedChoice(const ovsettings::RegStore& store, const char* name, int count, int fallback) {
  const qint32 value =
      store.readInteger(ovsettings::RegStore::sectionPath(kSection), name, fallback);
  return value >= 0 && value < count ? value : fallback;
}

}  // namespace

ResampleSettings loadResampleSettings(const ovsettings::RegStore& store) {
  ResampleSettings settings;
  settings.unit = storedChoice(store, kUnitValue, kUnitCount, ResampleSettings::kDefaultUnit);
  settings.filter =
      storedChoice(store, kFilterValue, kFilterCount, ResampleSettings::kDefaultFilter);
  return settings;
}

// Writes both values on every call, changed or not.
void saveResampleSettings(ovsettings::RegStore& store, const ResampleSettings& settings) {
  const QString path = ovsettings::RegStore::sectionPath(kSection);
  store.writeInteger(path, kUnitValue, settings.unit);
  store.writeInteger(path, kFilterValue, settings.filter);
}

// The order must match SizeUnit, since the dialog casts combo indexes to it.
QStringList ResampleModel::unitNames() {
  return {"Pixels", "Inches", "Millimeters", "Centimeters", "Points"};
}

// The index is the filter number passed on in ResampleResult.
QStringList ResampleModel::filterNames() {
  return {"Nearest Neighbour", "Bilinear",  "Hermite (Cubic)", "Bell Filter",
          "Bi Cubic",          "Lanczos 3", "Mitchell Filter"};
}

QList<int> ResampleModel::percentChoices() {
  return {10, 25, 33, 50, 75, 100, 125, 150, 200, 300};
}

QString ResampleModel::depthWarning() {
  return QStringLiteral(
      "Selecting Resample Pixels will cause the color depth of this image to be increased to 24 "
      "bpp.");
}

// Both stored choices are checked again here, so any settings give a valid unit and filter;
// reset() then takes the picture's size and resolution.
ResampleModel::ResampleModel(const ResampleSource& source, const ResampleSettings& settings)
    : source_(source),
      unit_(settings.unit >= 0 && settings.unit < kUnitCount
                ? static_cast<SizeUnit>(settings.unit)
                : static_cast<SizeUnit>(ResampleSettings::kDefaultUnit)) {
  setFilter(settings.filter);
  reset();
}

void ResampleModel::reset() {
  width_ = source_.width;
  height_ = source_.height;
  resolution_x_ = source_.resolutionX;
  resolution_y_ = source_.resolutionY;
  maintain_aspect_ = true;
  maintain_resolution_aspect_ = source_.resolutionX == source_.resolutionY;
  resample_pixels_ = source_.bitsPerPixel == 24;
}

void ResampleModel::setFilter(int filter) {
  // E.g. -1 or 9 give 4.
  filter_ = static_cast<uint32_t>(
      filter >= 0 && filter < kFilterCount ? filter : ResampleSettings::kDefaultFilter);
}

bool ResampleModel::sourceUsable() const {
  return fits(source_.width, source_.height);
}

// E.g. 300 dpi in millimetres gives 300 / 25.4 ≈ 11.81 pixels per millimetre; points count 72 to
// the inch.
std::optional<double> ResampleModel::pixelsPerUnit(int dpi) const {
  if (unit_ == SizeUnit::kPixels) return 1.0;
  if (dpi < 1) return std::nullopt;  // no print size to show or enter
  switch (unit_) {
    case SizeUnit::kInches:
      return dpi;
    case SizeUnit::kMillimeters:
      return dpi / 25.4;
    case SizeUnit::kCentimeters:
      return dpi / 2.54;
    default:
      return dpi / 72.0;  // points
  }
}

double ResampleModel::width() const {
  const auto perUnit = pixelsPerUnit(resolution_x_);
  // E.g. 3000 pixels at 300 dpi shows 10 inches; a physical unit with no resolution shows 0.
  return perUnit ? width_ / *perUnit : 0.0;
}

double ResampleModel::height() const {
  const auto perUnit = pixelsPerUnit(resolution_y_);
  return perUnit ? height_ / *perUnit : 0.0;
}

bool ResampleModel::sizesEnabled() const {
  return resolution_x_ == source_.resolutionX && resolution_y_ == source_.resolutionY;
}

bool ResampleModel::applySize(double width, double height, bool fromWidth) {
  // Refused while either resolution differs from the picture's, or when the picture itself is out
  // of bounds.
  if (!sizesEnabled() || !sourceUsable()) return false;
  double w = std::round(width), h = std::round(height);
  // The side derived from the typed one keeps at least a pixel; the typed side is checked
  // as typed, so 0, NaN or a huge value is refused rather than mended.
  if (maintain_aspect_ && fromWidth) {
    // E.g. a 4000 × 3000 picture with width 2000 typed gives height round(2000 × 3000 / 4000) =
    // 1500; typing 1 gives round(0.75), raised to 1.
    h = std::max(1.0, std::round(w * source_.height / source_.width));
  } else if (maintain_aspect_) {
    w = std::max(1.0, std::round(h * source_.width / source_.height));
  }
  if (!fits(w, h)) return false;
  width_ = static_cast<int>(w);
  height_ = static_cast<int>(h);
  return true;
}

bool ResampleModel::setWidth(double value) {
  const auto perUnit = pixelsPerUnit(resolution_x_);
  // Without a conversion the && short-circuits to false; the height passes through unchanged when
  // the aspect is not kept.
  return perUnit && applySize(value * *perUnit, height_, true);
}

bool ResampleModel::setHeight(double value) {
  const auto perUnit = pixelsPerUnit(resolution_y_);
  return perUnit && applySize(width_, value * *perUnit, false);
}

double ResampleModel::widthPercent() const {
  return source_.width > 0 ? width_ * 100.0 / source_.width : 0.0;
}

double ResampleModel::heightPercent() const {
  return source_.height > 0 ? height_ * 100.0 / source_.height : 0.0;
}

bool ResampleModel::setWidthPercent(double percent) {
  // E.g. 50 percent of a 4000-pixel width asks for 2000 pixels.
  return applySize(source_.width * percent / 100.0, height_, true);
}

bool ResampleModel::setHeightPercent(double percent) {
  return applySize(width_, source_.height * percent / 100.0, false);
}

bool ResampleModel::applyResolution(int dpiX, int dpiY) {
  double w = width_, h = height_;
  // Boxes in a physical unit keep the number they show; without a resolution before there
  // is none to keep, and the pixels stay.
  if (!maintain_pixel_size_ && unit_ != SizeUnit::kPixels) {
    // E.g. 3000 pixels at 300 dpi moved to 600 dpi become 6000, so the box still shows 10 inches;
    // an old resolution below 1 leaves that side's pixels alone.
    if (resolution_x_ >= 1) w = std::round(static_cast<double>(width_) * dpiX / resolution_x_);
    if (resolution_y_ >= 1) h = std::round(static_cast<double>(height_) * dpiY / resolution_y_);
  }
  // The size and the resolution are stored together, and only if the new size fits.
  if (!fits(w, h)) return false;
  width_ = static_cast<int>(w);
  height_ = static_cast<int>(h);
  resolution_x_ = dpiX;
  resolution_y_ = dpiY;
  return true;
}

bool ResampleModel::setResolutionX(int dpi) {
  if (!validResolution(dpi)) return false;
  // With the aspect kept both axes take `dpi`; otherwise the other axis keeps its current value.
  return applyResolution(dpi, maintain_resolution_aspect_ ? dpi : resolution_y_);
}

bool ResampleModel::setResolutionY(int dpi) {
  if (!validResolution(dpi)) return false;
  return applyResolution(maintain_resolution_aspect_ ? dpi : resolution_x_, dpi);
}

bool ResampleModel::setResamplePixels(bool on) {
  resample_pixels_ = on;
  // The flag is stored either way.
  return on && source_.bitsPerPixel <= 8;
}

std::optional<ResampleResult> ResampleModel::result() const {
  if (!sourceUsable()) return std::nullopt;
  ResampleResult r;
  r.width = width_;
  r.height = height_;
  r.resolutionX = resolution_x_;
  r.resolutionY = resolution_y_;
  r.filter = filter_;
  // A size equal to the picture's asks for no resize, even with Resample Pixels ticked.
  if (width_ != source_.width || height_ != source_.height)
    r.call = resample_pixels_ ? ResampleCall::kResample : ResampleCall::kResize;
  r.promoteTo24 = r.call == ResampleCall::kResample && source_.bitsPerPixel <= 8;
  // A resolution is requested only when either axis differs from the picture's.
  r.setResolution = resolution_x_ != source_.resolutionX || resolution_y_ != source_.resolutionY;
  return r;
}

}  // namespace ovtools
