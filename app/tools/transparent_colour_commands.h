// "Set Transparent Color" (main view only): shows the "Transparent Color" tool window, made
// once and shown again, and starts the mouse's picking mode when it asks.
#pragma once

#include <QObject>
#include <memory>

#include "commands/command_group.h"
#include "edit/transparent_colour.h"

class QAction;
class QWidget;

namespace ovdocs {
class ImageSlots;
class ImageView;
}  // namespace ovdocs
namespace ovsettings {
class RegStore;
}
namespace ovedit {
class TransparentColourDialog;
}

namespace ovtools {

class MouseTools;

class TransparentColourCommands : public QObject, public ovcommands::CommandGroup {
 public:
  TransparentColourCommands(QWidget* window, ovdocs::ImageSlots& slots, ovdocs::ImageView& view,
                            MouseTools& tools, ovsettings::RegStore& store);
  ~TransparentColourCommands() override;
  void bindTo(ovcommands::CommandSet& commands) override;
  void update(const ovcommands::EnablingState& state) override;

  void show();
  ovedit::TransparentColourDialog* dialog() const { return dialog_; }

 private:
  void startPicking();

  QWidget* window_;
  ovdocs::ImageSlots& slots_;
  ovdocs::ImageView& view_;
  MouseTools& tools_;
  ovsettings::RegStore& store_;
  ovedit::TransparentColour colour_;
  ovedit::TransparentColourDialog* dialog_ = nullptr;
  QAction* action_ = nullptr;
};

}  // namespace ovtools
