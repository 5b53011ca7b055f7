/*
 * Runs the transparent colour command: show makes the tool dialog on first use, or refreshes the
 * one still open, and the dialog's pick request installs a TransparentColourTool. That tool
 * reports points in the picture's pixels through two lambdas: hovering previews colour_.colourAt
 * in the dialog, and a click stores the colour through colour_.pick and repaints the view. dialog_
 * is the only link to the dialog and is nulled when the dialog is destroyed, so every use checks
 * it first.
 */
#include "tools/transparent_colour_commands.h"

#include <QAction>
#include <QWidget>

#include "documents/image_slots.h"
#include "documents/image_view.h"
#include "edit/edit_enabling.h"
#include "edit/transparent_colour_dialog.h"
#include "ovengine/ovengine.h"
#include "tools/mouse_tools.h"
#include "tools/transparent_colour_tool.h"

namespace ovtools {

TransparentColourCommands::TransparentColourCommands(QWidget* window, ovdocs::ImageSlots& slots,
                                                     ovdocs::ImageView& view, MouseTools& tools,
                                                     ovsettings::RegStore& store)
    : QObject(window), window_(window), slots_(slots), view_(view), tools_(tools), store_(store),
      colour_(slots) {}

TransparentColourCommands::~TransparentColourCommands() { delete dialog_; }

void TransparentColourCommands::bindTo(ovcommands::CommandSet& commands) {
  action_ = commands.bind(ovcommands::CommandId::act_image_color_get_transparent, [this] { show(); });
}

void TransparentColourCommands::update(const ovcommands::EnablingState& state) {
  if (action_)
    action_->setEnabled(ovedit::editCommandEnabled(
        ovcommands::CommandId::act_image_color_get_transparent,
        ovedit::editState(slots_, state.slideShowRunning)));
}

void TransparentColourCommands::show() {
  if (!IG_image_is_valid(slots_[0].image)) return;
  if (!dialog_) {
    dialog_ = new ovedit::TransparentColourDialog(colour_, &store_, window_);
    // Freed when closed, made again by the next command.
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    // WA_DeleteOnClose frees the dialog on close; clearing the pointer here makes show build a new
    // one and keeps the picking lambdas off a freed dialog.
    connect(dialog_, &QObject::destroyed, this, [this] { dialog_ = nullptr; });
    connect(dialog_, &ovedit::TransparentColourDialog::pickRequested, this,
            &TransparentColourCommands::startPicking);
    connect(dialog_, &ovedit::TransparentColourDialog::changed, &view_,
            [this] { view_.invalidate(); });
  } else {
    dialog_->refresh();
  }
  dialog_->show();
  dialog_->raise();
}

void TransparentColourCommands::startPicking() {
  const OV_IMAGE image = slots_[0].image;
  if (!IG_image_is_valid(image)) return;
  tools_.setTool(std::make_unique<TransparentColourTool>(
      view_.windowId(), image,
      [this](QPoint p) {
        // The dialog can be closed while the picking tool is still active, so the preview is
        // skipped then.
        if (dialog_) dialog_->showHovered(colour_.colourAt(p));
      },
      [this](QPoint p) {
        // The view is repainted even when pick fails, and picked is only reported to a dialog that
        // still exists.
        if (colour_.pick(p) && dialog_) dialog_->picked();
        view_.invalidate();
      }));
}

}  // namespace ovtools
