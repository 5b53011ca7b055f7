/*
 * Binds the view's fit and zoom commands: each fit drops the current tool before fitting, Linear
 * Zoom and Zoom Rect install their mouse tools, and Cancel All Tools clears them. The step keys
 * are window actions outside the command set, and the keypad ones act only while the zoom tool is
 * the mode. Linear Zoom's check mark follows MouseTools::modeChanged, so another command replacing
 * the tool also unchecks it.
 */
#include "tools/zoom_commands.h"

#include <QAction>
#include <QWidget>

#include "documents/image_slots.h"
#include "documents/image_view.h"
#include "documents/main_view_zoom.h"
#include "tools/mouse_tools.h"
#include "tools/zoom_tool.h"

namespace ovtools {

using ovcommands::CommandId;

ZoomCommands::ZoomCommands(QWidget* window, ovdocs::ImageSlots& slots, ovdocs::ImageView& view,
                           ovdocs::MainViewZoom& zoom, MouseTools& tools)
    : QObject(window), window_(window), slots_(slots), view_(view), zoom_(zoom), tools_(tools) {}

void ZoomCommands::bindTo(ovcommands::CommandSet& commands) {
  const std::pair<CommandId, int> fits[] = {{CommandId::act_view_actual_size, 0},
                                            {CommandId::act_view_shrink_fit, 1},
                                            {CommandId::act_view_fit_all, 2}};
  for (const auto& [id, tag] : fits) {
    // The tag is captured by value: fit gets 0 for Actual Size, 1 for Shrink Fit and 2 for Fits
    // All.
    commands.bind(id, [this, tag = tag] {
      tools_.setTool(nullptr);
      zoom_.fit(tag);
    });
  }
  // Zooming by steps has no menu entry of its own; its keys work anywhere in the window.
  const struct {
    QKeySequence key;
    bool in, toolOnly;
  } steps[] = {{QKeySequence(Qt::CTRL | Qt::Key_Plus), true, false},
               {QKeySequence(Qt::CTRL | Qt::Key_Minus), false, false},
               {QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), true, true},
               {QKeySequence(Qt::KeypadModifier | Qt::Key_Minus), false, true}};
  for (const auto& step : steps) {
    auto* action = new QAction(window_);
    action->setShortcut(step.key);
    connect(action, &QAction::triggered, this, [this, in = step.in, toolOnly = step.toolOnly] {
      // The mode is read when the key fires, so the keypad keys start working as soon as the zoom
      // tool becomes the mode.
      if (!toolOnly || tools_.mode() == kModeZoom) zoom_.step(in);
    });
    window_->addAction(action);
  }

  linear_ = commands.claim(CommandId::act_view_zoom_linear);
  linear_->setCheckable(true);
  connect(linear_, &QAction::triggered, this, [this](bool on) {
    // Unchecking, or checking with no picture in slot 0, clears the tool instead of installing
    // one.
    tools_.setTool(on && slots_[0].image ? std::make_unique<ZoomTool>(zoom_) : nullptr);
  });
  connect(&tools_, &MouseTools::modeChanged, linear_,
          [this](int mode) { linear_->setChecked(mode == kModeZoom); });
  commands.bind(CommandId::act_view_zoom_rect, [this] {
    // With no picture in slot 0 the command does nothing.
    if (const OV_IMAGE image = slots_[0].image)
      tools_.setTool(std::make_unique<RectZoomTool>(zoom_, view_.windowId(), image));
  });
  commands.bind(CommandId::act_tools_normalize_, [this] { tools_.cancelAll(); });
}

}  // namespace ovtools
