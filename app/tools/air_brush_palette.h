// "Red Eye / Air Brush": the air brush's colour (swatch, colour grid, "Pick Color"), blend,
// size, shape and soft edge. Every change goes to the library at once; the options are read
// from the settings when the palette is made and written back when it goes.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "tools/air_brush_settings.h"
#include "tools/brush_palettes.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace ovtools {

// The library's setting numbers of the air brush options.
enum class AirBrushItem : uint32_t {
  kColour = 1,
  kBlend = 2,
  kWidth = 4,
  kEllipse = 7,
  kSoftEdge = 9,
};

// Hands one option of `settings` to the library: 0, or -1 when it is refused.
int32_t passAirBrushItem(const AirBrushSettings& settings, AirBrushItem item);
// Hands every option over, as a new palette does.
void passAirBrushSettings(const AirBrushSettings& settings);

constexpr int kColourGridSize = 16;
// The colour grid's colours (0x00BBGGRR): the eight dark ones, then the eight bright ones.
std::array<quint32, kColourGridSize> colourGridColours();

// The blend label for a track bar position: " Blend 30.00%" at 300.
QString blendCaption(int position);

class AirBrushPalette : public BrushPalette {
  Q_OBJECT

 public:
  AirBrushPalette(ovsettings::RegStore& store, PaletteHooks hooks, QWidget* parent = nullptr);
  // Writes the options.
  ~AirBrushPalette() override;

  const AirBrushSettings& settings() const { return settings_; }
  // The colour from the dialog, the grid or the picture: shown, kept and passed on.
  void setColour(quint32 colour);

  ColourSwatch* swatch() const { return swatch_; }
  ColourSwatch* gridColour(int index) const { return grid_[static_cast<size_t>(index)]; }
  QPushButton* pickButton() const { return pick_; }
  QLabel* blendLabel() const { return blend_label_; }
  QSlider* blendBar() const { return blend_bar_; }
  QSlider* sizeBar() const { return size_.bar; }
  QSpinBox* sizeBox() const { return size_.box; }
  QRadioButton* ellipseButton() const { return ellipse_; }
  QRadioButton* rectButton() const { return rect_; }
  QCheckBox* softEdgeBox() const { return soft_edge_; }
  QPushButton* blendButton() const { return blend_button_; }
  QPushButton* closeButton() const { return close_; }
  QPushButton* helpButton() const { return help_; }

 private:
  AirBrushSettings settings_;
  ColourSwatch* swatch_;
  std::array<ColourSwatch*, kColourGridSize> grid_{};
  QPushButton* pick_;
  QLabel* blend_label_;
  QSlider* blend_bar_;
  BarRow size_{};
  QRadioButton* ellipse_;
  QRadioButton* rect_;
  QCheckBox* soft_edge_;
  QPushButton* blend_button_ = nullptr;
  QPushButton* close_ = nullptr;
  QPushButton* help_ = nullptr;
};

}  // namespace ovtools
