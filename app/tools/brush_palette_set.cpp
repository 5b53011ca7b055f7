/*
 * Creates each brush palette the first time its mode starts and holds it through a QPointer, so a
 * deleted palette reads as null. Only the wanted palette is shown. The hooks given to each palette
 * send colour picks, restarts and outline recomputes to the brush commands for the current mouse
 * mode, and closing a palette clears the mouse tool.
 */
#include "tools/brush_palette_set.h"

#include "ovengine/ovengine.h"
#include "rasterfx32/rasterfx32.h"
#include "tools/air_brush_palette.h"
#include "tools/brush_commands.h"
#include "tools/clone_palette.h"
#include "tools/colour_swap_palette.h"
#include "tools/mouse_mode.h"
#include "tools/mouse_tools.h"
#include "tools/red_eye_palette.h"

namespace ovtools {

BrushPaletteSet::BrushPaletteSet(QWidget* window, ovsettings::RegStore& store,
                                 BrushCommands& brushes, MouseTools& tools, ColourChooser chooser)
    : window_(window), store_(store), brushes_(brushes), tools_(tools), chooser_(std::move(chooser)) {}

BrushPaletteSet::~BrushPaletteSet() {
  // Each keeps its settings when it goes.
  for (QWidget* palette : all()) delete palette;
}

std::array<QWidget*, 4> BrushPaletteSet::all() const {
  return {air_.data(), clone_.data(), swap_.data(), red_eye_.data()};
}

PaletteHooks BrushPaletteSet::hooks() {
  PaletteHooks hooks;
  hooks.pickColour = [this](std::function<void(QRgb)> picked) { brushes_.pickColour(std::move(picked)); };
  // Restarting the current mode runs all of start's checks again, including the brush copy.
  hooks.restartTool = [this] { brushes_.start(tools_.mode()); };
  hooks.cursorChanged = [this] { recomputeOutline(); };
  hooks.closed = [this] { tools_.setTool(nullptr); };
  return hooks;
}

void BrushPaletteSet::recomputeOutline() {
  BrushContext& context = brushes_.context();
  const OV_IMAGE image = context.image();
  switch (tools_.mode()) {
    case kModeAirBrush:
      context.recompute = AirBrush_cursor_calc_rect(context.window(), image) ? 0 : 1;
      break;
    case kModeColourReplace:
      context.recompute = RFX_color_swap_cursor_calc_rect(context.window(), image) ? 0 : 1;
      break;
    case kModeCloneNoOffset:
    case kModeClone:
      // The clone calculation gives no result to keep, so recompute is left as it was.
      Clone_cursor_calc_rect(context.window(), image);
      break;
    default:
      break;
  }
}

void BrushPaletteSet::showFor(int mode) {
  QWidget* wanted = nullptr;
  switch (mode) {
    case kModeAirBrush:
      if (!air_) air_ = new AirBrushPalette(store_, hooks(), window_);
      wanted = air_;
      break;
    // Both clone modes share one palette.
    case kModeCloneNoOffset:
    case kModeClone:
      if (!clone_) clone_ = new ClonePalette(store_, hooks(), window_);
      wanted = clone_;
      break;
    case kModeColourReplace:
      if (!swap_) swap_ = new ColourSwapPalette(store_, hooks(), window_);
      wanted = swap_;
      break;
    case kModeRedEye:
      if (!red_eye_) red_eye_ = new RedEyePalette(store_, hooks(), window_);
      wanted = red_eye_;
      break;
    default:
      break;
  }
  for (QWidget* palette : all())
    if (palette && palette != wanted) palette->hide();
  if (!wanted) return;
  // The chooser is handed over on each show, not only when the palette is created.
  if (auto* palette = dynamic_cast<BrushPalette*>(wanted)) palette->setColourChooser(chooser_);
  wanted->show();
}

void BrushPaletteSet::pickTarget() {
  if (swap_) swap_->pickTarget();
}

QWidget* BrushPaletteSet::shown() const {
  // The first visible palette wins, in the order of all(): air brush, clone, colour swap, red eye.
  for (QWidget* palette : all())
    if (palette && palette->isVisible()) return palette;
  return nullptr;
}

}  // namespace ovtools
