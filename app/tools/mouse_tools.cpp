/*
 * Routes the viewport's mouse events to the current tool through an event filter, and swaps tools
 * while keeping the cursor and the mode signal in step. A handler may replace the tool while it
 * runs, so a flag marks dispatch and the replaced tool is parked until the handler returns.
 */
#include "tools/mouse_tools.h"

#include <QMouseEvent>

#include "documents/image_slots.h"
#include "documents/image_view.h"

namespace ovtools {

MouseTools::MouseTools(ovdocs::ImageView& view, ovdocs::ImageSlots& slots, QObject* parent)
    : QObject(parent), view_(view) {
  view_.viewport()->installEventFilter(this);
  // A new picture ends a tool; a slide show's slides are its own.
  connect(&slots, &ovdocs::ImageSlots::replaced, this, [this](int slot) {
    // Only a replacement in slot 0 ends the tool, and a slide show tool outlives it.
    if (slot == 0 && tool_ && tool_->mode() != kModeSlideShow) setTool(nullptr);
  });
}

MouseTools::~MouseTools() = default;

void MouseTools::setTool(std::unique_ptr<MouseTool> tool) {
  // During dispatch the outgoing tool's handler is still on the stack, so the tool is moved to
  // retired_ instead of being destroyed here.
  if (dispatching_ && tool_) retired_.push_back(std::move(tool_));
  tool_.reset();  // the old mode ends before the new one starts
  tool_ = std::move(tool);
  view_.viewport()->setCursor(tool_ ? tool_->cursor() : QCursor(Qt::ArrowCursor));
  Q_EMIT modeChanged(mode());
}

void MouseTools::announceMode() {
  view_.viewport()->setCursor(tool_ ? tool_->cursor() : QCursor(Qt::ArrowCursor));
  Q_EMIT modeChanged(mode());
}

void MouseTools::cancelAll() {
  setTool(nullptr);
  Q_EMIT hintCleared();
}

void MouseTools::endIfFinished() {
  if (tool_ && tool_->finished()) setTool(nullptr);
}

bool MouseTools::eventFilter(QObject* watched, QEvent* event) {
  // An event arriving while a handler runs is passed over, so a tool never gets an event inside
  // its own handler.
  if (watched != view_.viewport() || !tool_ || dispatching_) return false;
  dispatching_ = true;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(event);
      tool_->setHeld(me->modifiers(), me->buttons());
      tool_->press(me->position().toPoint(), me->button());
      endIfFinished();
      break;
    }
    case QEvent::MouseMove:
      tool_->move(static_cast<QMouseEvent*>(event)->position().toPoint());
      break;
    case QEvent::MouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(event);
      tool_->setHeld(me->modifiers(), me->buttons());
      tool_->release(me->position().toPoint(), me->button());
      endIfFinished();
      break;
    }
    default:
      break;
  }
  dispatching_ = false;
  // Retired tools are destroyed here, once the handler that replaced them has returned.
  retired_.clear();
  return false;  // the view still reports the point under the mouse
}

}  // namespace ovtools
