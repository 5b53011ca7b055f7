// The brush tools' modes of the image display window: the air brush and the colour swap
// brush paint while the left button is held, the clone brush copies from a source point
// (the first click sets it, the right button sets a new one), the red-eye tool takes the red
// out of a dragged rectangle, and the colour pick hands a palette the colour clicked. Every
// stroke is recorded for Undo through the shared context.
#pragma once

#include <QRgb>
#include <functional>

#include "tools/brush_context.h"
#include "tools/mouse_mode.h"
#include "tools/mouse_tool.h"

namespace ovtools {

// The air brush (mode 1) and the colour swap brush (mode 20).
class PaintBrushTool : public MouseTool {
 public:
  enum class Kind { kAirBrush, kColourSwap };
  // `pickTarget` (colour swap): the right button asks for the colour to replace.
  PaintBrushTool(BrushContext& context, Kind kind, std::function<void()> pickTarget = {})
      : context_(context), kind_(kind), pick_target_(std::move(pickTarget)) {}
  int mode() const override { return kind_ == Kind::kAirBrush ? kModeAirBrush : kModeColourReplace; }
  QCursor cursor() const override;
  void move(QPoint point) override;
  void press(QPoint point, Qt::MouseButton button) override;

 private:
  BrushContext& context_;
  Kind kind_;
  std::function<void()> pick_target_;
};

// The clone brush: mode 13 until a source point is set, then 14.
class CloneTool : public MouseTool {
 public:
  // `modeChanged` hears the move from 13 to 14.
  CloneTool(BrushContext& context, std::function<void()> modeChanged)
      : context_(context), mode_changed_(std::move(modeChanged)) {}
  int mode() const override { return mode_; }
  QCursor cursor() const override;
  void move(QPoint point) override;
  void press(QPoint point, Qt::MouseButton button) override;
  void release(QPoint point, Qt::MouseButton button) override;

 private:
  BrushContext& context_;
  std::function<void()> mode_changed_;
  int mode_ = kModeCloneNoOffset;
  bool clicking_ = false;
};

// Red-eye removal (mode 25): a dragged rectangle; Ctrl runs the removal twice, Shift takes
// the red out of the inscribed ellipse, and the right button held widens the limits for this
// rectangle only.
class RedEyeTool : public MouseTool {
 public:
  explicit RedEyeTool(BrushContext& context) : context_(context) {}
  int mode() const override { return kModeRedEye; }
  void press(QPoint point, Qt::MouseButton button) override;

 private:
  BrushContext& context_;
};

// A palette's colour pick (mode 3): a click on the picture hands it the colour there.
class ColourPickTool : public MouseTool {
 public:
  ColourPickTool(BrushContext& context, std::function<void(QRgb)> picked)
      : context_(context), picked_(std::move(picked)) {}
  int mode() const override { return kModeSelectColour; }
  QCursor cursor() const override;
  void press(QPoint point, Qt::MouseButton button) override;

 private:
  BrushContext& context_;
  std::function<void(QRgb)> picked_;
};

}  // namespace ovtools
