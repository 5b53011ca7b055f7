// The view's fit and zoom commands and the mouse tools they start: "&Actual Size",
// "&Shrink Fit", "&Fits All", "Linear &Zoom", "Zoom Rect", "Cancel All Tools", and the zoom
// step keys (Ctrl with plus or minus at any time, the keypad's only in the zoom tool).
#pragma once

#include <QObject>

#include "commands/command_group.h"

class QAction;
class QWidget;

namespace ovdocs {
class ImageSlots;
class ImageView;
class MainViewZoom;
}  // namespace ovdocs

namespace ovtools {

class MouseTools;

class ZoomCommands : public QObject, public ovcommands::CommandGroup {
 public:
  // The step keys become actions of `window`.
  ZoomCommands(QWidget* window, ovdocs::ImageSlots& slots, ovdocs::ImageView& view,
               ovdocs::MainViewZoom& zoom, MouseTools& tools);
  void bindTo(ovcommands::CommandSet& commands) override;

 private:
  QWidget* window_;
  ovdocs::ImageSlots& slots_;
  ovdocs::ImageView& view_;
  ovdocs::MainViewZoom& zoom_;
  MouseTools& tools_;
  QAction* linear_ = nullptr;
};

}  // namespace ovtools
