/*
 * Binds the four brush commands to starting a mouse tool on the main view, and installs the main
 * window's progress routine for the library while this object lives. Starting a mode checks the
 * picture, makes the brush copy current, sets the tool, shows its palette and prepares the
 * outline. A colour pick swaps in a one-click pick tool, which then restarts the earlier mode.
 */
#include "tools/brush_commands.h"

#include <QAction>

#include "documents/image_slots.h"
#include "documents/image_view.h"
#include "documents/load_progress.h"
#include "ovengine/ovengine.h"
#include "platform/message_boxes.h"
#include "rasterfx32/rasterfx32.h"
#include "tools/brush_tools.h"
#include "tools/mouse_tools.h"

namespace ovtools {
namespace {

using ovcommands::CommandId;

// The library's progress routine carries no context: the window's bar is the program's one.
ovdocs::ProgressUi* g_progress = nullptr;

// Returns 1 to let the library go on and 0 to stop it: Escape resets the bar to 0 and stops, and
// with no bar the work simply continues.
int32_t mainProgress(int32_t value) {
  if (!g_progress) return 1;
  if (g_progress->takeEscape()) {
    g_progress->setProgress(0);
    return 0;
  }
  g_progress->setProgress(value);
  g_progress->runQueue(1);
  return 1;
}

}  // namespace

BrushCommands::BrushCommands(QObject* parent, ovdocs::ImageSlots& slots, ovdocs::ImageView& view,
                             MouseTools& tools, ovedit::UndoStore& undo, OutlineTimer& outline,
                             ovdocs::ProgressUi& progress, Hooks hooks)
    : QObject(parent), slots_(slots), view_(view), tools_(tools), hooks_(std::move(hooks)),
      context_(slots, undo, view.windowId(), outline, hooks_.status) {
  // The pointer is set before the routine is registered, so the first callback already finds the
  // bar; the destructor unregisters before clearing it.
  g_progress = &progress;
  PCB_register(mainProgress);
  SetAppHinstance(1);
  // A stroke's undo and the clone's source belong to the picture they were made on.
  connect(&slots_, &ovdocs::ImageSlots::replaced, this, [](int slot) {
    // Only a replacement in slot 0, the picture the brushes paint on, drops the undo area and the
    // clone source.
    if (slot != 0) return;
    Undo_area_free();
    Clone_mark_point_clear();
  });
}

BrushCommands::~BrushCommands() {
  Undo_area_free();
  PCB_register(nullptr);
  g_progress = nullptr;
}

void BrushCommands::bindTo(ovcommands::CommandSet& commands) {
  const std::pair<CommandId, int> starts[] = {{CommandId::act_tools_air_brush, kModeAirBrush},
                                              {CommandId::act_tools_clone, kModeCloneNoOffset},
                                              {CommandId::act_tools_color_swap, kModeColourReplace},
                                              {CommandId::act_tools_RedEye_Reduction_, kModeRedEye}};
  // Each binding captures its own mode by value, so the four commands stay distinct.
  for (const auto& [id, mode] : starts) commands.bind(id, [this, m = mode] { start(m); });
}

std::unique_ptr<MouseTool> BrushCommands::toolFor(int mode) {
  switch (mode) {
    case kModeAirBrush:
      return std::make_unique<PaintBrushTool>(context_, PaintBrushTool::Kind::kAirBrush);
    case kModeColourReplace:
      return std::make_unique<PaintBrushTool>(context_, PaintBrushTool::Kind::kColourSwap,
                                              [this] { if (hooks_.pickTarget) hooks_.pickTarget(); });
    case kModeCloneNoOffset:
      return std::make_unique<CloneTool>(context_, [this] { tools_.announceMode(); });
    case kModeRedEye:
      return std::make_unique<RedEyeTool>(context_);
    default:
      return nullptr;
  }
}

bool BrushCommands::start(int mode) {
  const OV_IMAGE image = slots_[0].image;
  // Brushes paint only on slot 0, so a different active slot or an invalid picture is refused with
  // the program error.
  if (slots_.activeSlot != 0 || !IG_image_is_valid(image)) {
    ovplatform::ShowProgramError(9999);
    return false;
  }
  if (hooks_.require24Bit && !hooks_.require24Bit()) return false;
  // Without the brush copy no tool is set, since strokes are painted and recorded against it.
  if (!context_.ensureShadow()) return false;
  tools_.setTool(toolFor(mode));
  if (hooks_.showPalette) hooks_.showPalette(mode);
  const OV_HWND window = view_.windowId();
  switch (mode) {
    case kModeAirBrush:
      // When the size cannot be worked out now, recompute is 1, so the next cursor draw works it
      // out again.
      context_.recompute = AirBrush_cursor_calc_rect(window, image) ? 0 : 1;
      break;
    case kModeColourReplace:
      context_.recompute = RFX_color_swap_cursor_calc_rect(window, image) ? 0 : 1;
      break;
    case kModeCloneNoOffset:
      context_.recompute = 0;
      Clone_mark_point_clear();
      Clone_initialize(image, window);
      break;
    default:
      break;
  }
  return true;
}

void BrushCommands::pickColour(std::function<void(QRgb)> picked) {
  // The current mode is saved before the pick tool replaces the tool, so the callback can go back
  // to it; start runs its checks again.
  const int back = tools_.mode();
  tools_.setTool(std::make_unique<ColourPickTool>(context_, [this, back, picked](QRgb colour) {
    picked(colour);
    start(back);
  }));
}

}  // namespace ovtools
