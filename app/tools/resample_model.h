// "Resize / Resample Image" without its widgets: the new size in pixels shown in a chosen
// unit, the resolution, the ticks that tie them together, and what OK asks of the command:
// a resample with a filter, a plain resize, a new resolution, or nothing at all.
//
// The size is held in pixels; the unit and the percent boxes only change how it is shown and
// entered. Every change that would give a side below 1 pixel or a picture the engine refuses
// is refused as a whole, so the model never holds a size OK cannot use.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace ovsettings {
class RegStore;
}

namespace ovtools {

enum class SizeUnit { kPixels, kInches, kMillimeters, kCentimeters, kPoints };

// What the dialog is filled from: the slot's picture record.
struct ResampleSource {
  int width = 0;
  int height = 0;
  int resolutionX = 0;  // dots per inch; below 1 when the picture has none
  int resolutionY = 0;
  int bitsPerPixel = 24;
};

// Kept in "Resize\Default" between dialogs: the unit as "IDT", the filter number as "RST".
// Stored values outside the lists read as the defaults.
struct ResampleSettings {
  static constexpr int kDefaultUnit = 1;    // "Inches"
  static constexpr int kDefaultFilter = 4;  // "Bi Cubic"
  int unit = kDefaultUnit;
  int filter = kDefaultFilter;
};
ResampleSettings loadResampleSettings(const ovsettings::RegStore& store);
void saveResampleSettings(ovsettings::RegStore& store, const ResampleSettings& settings);

enum class ResampleCall {
  kNone,      // the size stays
  kResample,  // RFX_image_resample with `filter`
  kResize,    // the engine's resize without interpolation
};

// What OK asks of the command.
struct ResampleResult {
  int width = 0;  // pixels
  int height = 0;
  int resolutionX = 0;  // dots per inch
  int resolutionY = 0;
  ResampleCall call = ResampleCall::kNone;
  uint32_t filter = ResampleSettings::kDefaultFilter;
  bool promoteTo24 = false;    // resampling a picture of 8 bits or less converts it first
  bool setResolution = false;  // both resolutions are set after any resize

  // OK with nothing changed commits nothing: no undo entry, no redisplay.
  bool commits() const { return call != ResampleCall::kNone || setResolution; }
};

class ResampleModel {
 public:
  // The engine's limits on a picture (its core limits): a side and the pixel count.
  static constexpr int kMaxSide = 65535;
  static constexpr qint64 kMaxPixels = 1'000'000'000;
  // Keeps the pixels per metre the engine stores, and sizes derived from them, far inside
  // 32 bits.
  static constexpr int kMaxResolution = 65535;
  static constexpr int kHelpTopic = 48;

  static QString caption() { return QStringLiteral("Resize / Resample Image"); }
  static QStringList unitNames();      // "Pixels", "Inches", ... in SizeUnit order
  static QStringList filterNames();    // "Nearest Neighbour" ... "Mitchell Filter": filters 0-6
  static QList<int> percentChoices();  // the percent boxes' pop-up menu
  static QString depthWarning();

  explicit ResampleModel(const ResampleSource& source, const ResampleSettings& settings = {});

  const ResampleSource& source() const { return source_; }
  // "Reset": the picture's size and resolution again, "Maintain Aspect" on, "Resample
  // Pixels" exactly for 24 bits, "Maintain Resolution Aspect" when both resolutions are
  // equal. The unit, the filter and "Maintain Pixel Size" stay.
  void reset();

  SizeUnit unit() const { return unit_; }
  void setUnit(SizeUnit unit) { unit_ = unit; }
  uint32_t filter() const { return filter_; }
  void setFilter(int filter);  // outside 0-6: "Bi Cubic"
  ResampleSettings settings() const { return {static_cast<int>(unit_), static_cast<int>(filter_)}; }

  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  // The size boxes, in the unit at the current resolution. A physical unit without a
  // resolution shows 0 and takes nothing.
  double width() const;
  double height() const;
  // A size box entered: false, and nothing changed, when refused (the size boxes are
  // disabled, the value gives a side below 1 pixel or beyond the limits, or the unit cannot
  // be converted). With "Maintain Aspect" the other side follows the picture's proportions.
  bool setWidth(double value);
  bool setHeight(double value);
  // The percent boxes, of the picture's size.
  double widthPercent() const;
  double heightPercent() const;
  bool setWidthPercent(double percent);
  bool setHeightPercent(double percent);
  // The size and percent boxes take input only while both resolutions are the picture's.
  bool sizesEnabled() const;

  bool maintainAspect() const { return maintain_aspect_; }
  void setMaintainAspect(bool on) { maintain_aspect_ = on; }

  int resolutionX() const { return resolution_x_; }
  int resolutionY() const { return resolution_y_; }
  // A resolution box entered (1 to kMaxResolution, else refused): with "Maintain Resolution
  // Aspect" the other box takes the same value. "Maintain Pixel Size" keeps the pixels, so
  // the size boxes show a new print size; without it the boxes keep the number they show, so
  // in a physical unit the pixels follow the resolution.
  bool setResolutionX(int dpi);
  bool setResolutionY(int dpi);
  bool maintainResolutionAspect() const { return maintain_resolution_aspect_; }
  void setMaintainResolutionAspect(bool on) { maintain_resolution_aspect_ = on; }
  bool maintainPixelSize() const { return maintain_pixel_size_; }
  void setMaintainPixelSize(bool on) { maintain_pixel_size_ = on; }

  bool resamplePixels() const { return resample_pixels_; }
  // True when the dialog must show depthWarning(): ticking it on 8 bits or less.
  bool setResamplePixels(bool on);

  // OK: nothing when the picture itself is out of bounds, so there is nothing to commit.
  std::optional<ResampleResult> result() const;

 private:
  bool sourceUsable() const;
  // Pixels per unit along one axis; nothing for a physical unit without a resolution.
  std::optional<double> pixelsPerUnit(int dpi) const;
  // Stores the size (in pixels, before rounding) when it is within the limits; with
  // "Maintain Aspect" the other side follows the one `fromWidth` names.
  bool applySize(double width, double height, bool fromWidth);
  bool applyResolution(int dpiX, int dpiY);

  ResampleSource source_;
  SizeUnit unit_;
  uint32_t filter_;
  int width_ = 0;
  int height_ = 0;
  int resolution_x_ = 0;
  int resolution_y_ = 0;
  bool maintain_aspect_ = true;
  bool maintain_resolution_aspect_ = false;
  bool maintain_pixel_size_ = true;
  bool resample_pixels_ = false;
};

}  // namespace ovtools
