// "Red Eye Reduction": the red threshold and colour tolerance the red-eye rectangle works
// with, "Default", and "Always Restore Default", which brings the palette back to the default
// values whenever it is made or shown. It stays above the other windows. The values go to the
// library when the palette is made and at every change; they are read from their stored
// record when it is made and written back when it goes.
#pragma once

#include <cstdint>

#include "tools/brush_palettes.h"
#include "tools/red_eye_record.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QShowEvent;
class QSlider;

namespace ovtools {

// The library's setting numbers of the red-eye values.
enum class RedEyeItem : uint32_t {
  kThreshold = 2,
  kTolerance = 3,
};

// Hands one value of `record` to the library: 0, or -1 when it is refused.
int32_t passRedEyeItem(const RedEyeRecord& record, RedEyeItem item);
// Hands both values over.
void passRedEyeRecord(const RedEyeRecord& record);
// The values a palette made or shown with `record` holds: the defaults while "Always Restore
// Default" is ticked, else the record's own.
RedEyeRecord redEyeOnShowing(RedEyeRecord record);

class RedEyePalette : public BrushPalette {
  Q_OBJECT

 public:
  RedEyePalette(ovsettings::RegStore& store, PaletteHooks hooks, QWidget* parent = nullptr);
  // Writes the record.
  ~RedEyePalette() override;

  const RedEyeRecord& record() const { return record_; }
  // "Default": the default threshold and tolerance, shown and passed on.
  void restoreDefaults();

  QSlider* thresholdBar() const { return threshold_bar_; }
  // The threshold as the user reads it: the bar's position less its lowest one.
  QLabel* thresholdText() const { return threshold_text_; }
  QSlider* toleranceBar() const { return tolerance_bar_; }
  QLabel* toleranceText() const { return tolerance_text_; }
  QCheckBox* restoreBox() const { return restore_; }
  QPushButton* defaultButton() const { return default_; }
  QPushButton* closeButton() const { return close_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  RedEyeRecord record_;
  QSlider* threshold_bar_;
  QLabel* threshold_text_;
  QSlider* tolerance_bar_;
  QLabel* tolerance_text_;
  QCheckBox* restore_;
  QPushButton* default_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace ovtools
