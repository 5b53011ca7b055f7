// The crop window: the picture of the active slot fitted into a box, where the crop rectangle
// is drawn and adjusted with the mouse or typed in pixels or a physical unit, with a fixed
// aspect and its presets. "Crop To Selection" gives back the rectangle and, for a fixed
// aspect, the resolution at which the crop measures the aspect in inches; the crop itself is
// the command's undoable edit. The window stands in for the main window while it is open: it
// opens over the main window's place and hands its own place back through finalGeometry().
//
// The rectangle is kept in the picture's pixels. The box shows a large picture reduced, so
// the tracker, which works in box pixels, only comes near them; the edits show, and the crop
// takes, the exact ones.
#pragma once

#include <QDialog>
#include <QRect>
#include <QSize>
#include <optional>

#include "edit/crop_layout.h"
#include "edit/crop_settings.h"
#include "edit/crop_units.h"
#include "edit/rect_tracker.h"
#include "ovengine/ov_types.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;

namespace ovsettings {
class RegStore;
}

namespace ovedit {

class CropPaintBox;

class TCropForm : public QDialog {
  Q_OBJECT

 public:
  struct Controls {
    CropPaintBox* box = nullptr;
    QComboBox* units = nullptr;
    QDoubleSpinBox* top = nullptr;
    QDoubleSpinBox* left = nullptr;
    QDoubleSpinBox* width = nullptr;
    QDoubleSpinBox* height = nullptr;
    QCheckBox* fixedAspect = nullptr;
    QDoubleSpinBox* aspectWidth = nullptr;
    QDoubleSpinBox* aspectHeight = nullptr;
    QPushButton* presets = nullptr;  // its menu holds the presets
    QPushButton* bestFit = nullptr;
    QPushButton* reverse = nullptr;
    QCheckBox* adjustResolution = nullptr;
    QCheckBox* fitToWindow = nullptr;
    QPushButton* crop = nullptr;
    QPushButton* reset = nullptr;
    QPushButton* close = nullptr;
  };

  // `image` (the slot's; it stays the caller's) is `size` pixels at `dpiX` by `dpiY` dots per
  // inch, the slot record's resolution (below 1 when unknown: every unit then counts pixels).
  // The window takes `mainGeometry`, the main window's place, when that is valid. The choices
  // are read from `store` now and written back when the window is destroyed.
  TCropForm(OV_IMAGE image, QSize size, int dpiX, int dpiY, const QRect& mainGeometry,
            ovsettings::RegStore& store, QWidget* parent = nullptr);
  ~TCropForm() override;

  // What "Crop To Selection" chose; nothing after any other way of closing.
  const std::optional<CropResult>& result() const { return result_; }
  // Where the window is, or was when it was last hidden: the main window's place afterwards.
  QRect finalGeometry() const;

  // The crop rectangle in picture pixels; empty while there is none.
  QRect selection() const { return picked_; }
  const CropSettings& settings() const { return settings_; }
  const TRectTracker& tracker() const { return tracker_; }
  const CropLayout& cropLayout() const { return layout_; }
  const Controls& controls() const { return c_; }

  // The commands of the buttons and of the rectangle's menu.
  void cropToSelection();
  void resetRectangle();
  void bestFit();
  void reverseAspect();
  // Sets the aspect to `width` × `height` and fixes it.
  void choosePreset(double width, double height);

 protected:
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Field { kTop, kLeft, kWidth, kHeight };

  QWidget* buildRectangleGroup();
  QWidget* buildAspectGroup();
  QDoubleSpinBox* fieldEdit(const char* name, Field field);
  QDoubleSpinBox* aspectEdit(const char* name, double* value);

  // The rules of the tracker in picture pixels, with its aspect.
  PictureRect rules() const;
  void relayout();
  void followTracker(int hitCode);
  void typed(Field field);
  void setSelection(const QRect& picked);
  // The edits' decimals, steps and maxima for the chosen unit, then the rectangle in it.
  void showUnit();
  // The rectangle in the chosen unit; zeros without one.
  void showEdits();
  // The stored choices into their boxes.
  void showChoices();
  void updateEnabling();
  void setFixedAspect(bool on);
  void applyAspect();
  void setFitToWindow(bool on);
  void showMenu(QPoint global);

  QSize picture_;
  int dpi_x_;
  int dpi_y_;
  QRect final_geometry_;
  ovsettings::RegStore& store_;
  CropSettings settings_;
  TRectTracker tracker_;
  CropLayout layout_;
  QRect picked_;
  std::optional<CropResult> result_;
  Controls c_;
};

}  // namespace ovedit
