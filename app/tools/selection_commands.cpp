/*
 * Binds the define and clear selection commands to actions. Define installs a SelectionTool on
 * slot 0's picture through MouseTools, clear empties the shared TAreaSelect, and update enables
 * both only while the main view is active and slot 0 is active with a picture. bindTo must run
 * before update, which dereferences the actions it stores.
 */
#include "tools/selection_commands.h"

#include <QAction>

#include "documents/image_slots.h"
#include "documents/image_view.h"
#include "edit/area_select.h"
#include "ovengine/ovengine.h"
#include "tools/mouse_tools.h"
#include "tools/selection_tool.h"

namespace ovtools {

using ovcommands::CommandId;

SelectionCommands::SelectionCommands(QObject* parent, ovdocs::ImageSlots& slots,
                                     ovdocs::ImageView& view, ovedit::TAreaSelect& selection,
                                     MouseTools& tools)
    : QObject(parent), slots_(slots), view_(view), selection_(selection), tools_(tools) {}

void SelectionCommands::bindTo(ovcommands::CommandSet& commands) {
  define_ = commands.bind(CommandId::act_image_selection_define, [this] {
    const OV_IMAGE image = slots_[0].image;
    // The slot and picture are checked again when the command fires, not only through the enabling
    // in update.
    if (slots_.activeSlot != 0 || !IG_image_is_valid(image)) return;
    tools_.setTool(std::make_unique<SelectionTool>(selection_, view_.windowId(), image));
  });
  clear_ = commands.bind(CommandId::act_image_selection_remove, [this] { selection_.clear(); });
}

void SelectionCommands::update(const ovcommands::EnablingState& state) {
  const bool mainPicture = state.mainViewActive && state.slot0HasImage && slots_.activeSlot == 0;
  define_->setEnabled(mainPicture);
  clear_->setEnabled(mainPicture);
}

}  // namespace ovtools
