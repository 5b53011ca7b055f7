// "&Define Selection" (the selection mouse tool) and "&Clear Selection", for the picture of
// the main view.
#pragma once

#include <QObject>

#include "commands/command_group.h"

class QAction;

namespace ovdocs {
class ImageSlots;
class ImageView;
}  // namespace ovdocs

namespace ovedit {
class TAreaSelect;
}

namespace ovtools {

class MouseTools;

class SelectionCommands : public QObject, public ovcommands::CommandGroup {
 public:
  SelectionCommands(QObject* parent, ovdocs::ImageSlots& slots, ovdocs::ImageView& view,
                    ovedit::TAreaSelect& selection, MouseTools& tools);
  void bindTo(ovcommands::CommandSet& commands) override;
  // Both need slot 0 active with a picture.
  void update(const ovcommands::EnablingState& state) override;

 private:
  ovdocs::ImageSlots& slots_;
  ovdocs::ImageView& view_;
  ovedit::TAreaSelect& selection_;
  MouseTools& tools_;
  QAction* define_ = nullptr;
  QAction* clear_ = nullptr;
};

}  // namespace ovtools
