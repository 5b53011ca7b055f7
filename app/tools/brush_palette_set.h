// The four brush palettes of the main window, made when first wanted: starting a brush tool
// shows its palette (without taking the focus) and hides the others; a palette's colour pick,
// "Blend", size and shape changes and its closing reach the brush tools.
#pragma once

#include <QPointer>
#include <array>
#include <QWidget>

#include "tools/brush_palettes.h"

namespace ovsettings {
class RegStore;
}

namespace ovtools {

class AirBrushPalette;
class BrushCommands;
class ClonePalette;
class ColourSwapPalette;
class MouseTools;
class RedEyePalette;

class BrushPaletteSet {
 public:
  BrushPaletteSet(QWidget* window, ovsettings::RegStore& store, BrushCommands& brushes,
                  MouseTools& tools, ColourChooser chooser);
  ~BrushPaletteSet();
  BrushPaletteSet(const BrushPaletteSet&) = delete;
  BrushPaletteSet& operator=(const BrushPaletteSet&) = delete;

  // The palette of mouse mode `mode`, shown; the others hidden.
  void showFor(int mode);
  // The colour swap brush's right button: pick the colour to replace.
  void pickTarget();
  QWidget* shown() const;

 private:
  PaletteHooks hooks();
  // The four palettes, null for one not made yet.
  std::array<QWidget*, 4> all() const;
  void recomputeOutline();

  QWidget* window_;
  ovsettings::RegStore& store_;
  BrushCommands& brushes_;
  MouseTools& tools_;
  ColourChooser chooser_;
  QPointer<AirBrushPalette> air_;
  QPointer<ClonePalette> clone_;
  QPointer<ColourSwapPalette> swap_;
  QPointer<RedEyePalette> red_eye_;
};

}  // namespace ovtools
