// "Cloning": the clone brush's size (up to the largest size the options allow), transparency,
// source lock, soft edge and shape. Every change goes to the library at once; the options are
// read from the settings when the palette is made and written back when it goes.
#pragma once

#include <cstdint>

#include "tools/brush_palettes.h"
#include "tools/clone_settings.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace ovtools {

// The library's setting numbers of the clone options.
enum class CloneItem : uint32_t {
  kTransparency = 2,
  kSize = 4,
  kLockSource = 5,
  kEllipse = 6,
  kSoftEdge = 9,
};

// Hands one option of `settings` to the library: 0, or -997 when it is refused.
int32_t passCloneItem(const CloneSettings& settings, CloneItem item);
// Hands every option over, as a new palette does.
void passCloneSettings(const CloneSettings& settings);

class ClonePalette : public BrushPalette {
  Q_OBJECT

 public:
  ClonePalette(ovsettings::RegStore& store, PaletteHooks hooks, QWidget* parent = nullptr);
  // Writes the options.
  ~ClonePalette() override;

  const CloneSettings& settings() const { return settings_; }

  QSlider* sizeBar() const { return size_.bar; }
  QSpinBox* sizeBox() const { return size_.box; }
  QSlider* transparencyBar() const { return transparency_.bar; }
  QSpinBox* transparencyBox() const { return transparency_.box; }
  QCheckBox* lockBox() const { return lock_; }
  QCheckBox* softEdgeBox() const { return soft_edge_; }
  QRadioButton* ellipseButton() const { return ellipse_; }
  QRadioButton* rectangleButton() const { return rectangle_; }
  QPushButton* closeButton() const { return close_; }
  QPushButton* helpButton() const { return help_; }

 private:
  CloneSettings settings_;
  BarRow size_{};
  BarRow transparency_{};
  QCheckBox* lock_;
  QCheckBox* soft_edge_;
  QRadioButton* ellipse_;
  QRadioButton* rectangle_;
  QPushButton* close_ = nullptr;
  QPushButton* help_ = nullptr;
};

}  // namespace ovtools
