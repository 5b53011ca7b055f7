// The brush tools' commands: "Air Brush", "Clone", "Color Swap" and "Red Eye Reduction" set
// their mode on the main view, after making sure the picture is a 24-bit one and that the
// brush copy of it is current. The library's progress routine is the main window's bar.
#pragma once

#include <QObject>
#include <QRgb>
#include <functional>
#include <memory>

#include "commands/command_group.h"
#include "tools/brush_context.h"

namespace ovdocs {
class ImageSlots;
class ImageView;
class ProgressUi;
}  // namespace ovdocs
namespace ovedit {
class UndoStore;
}

namespace ovtools {

class MouseTool;
class MouseTools;
class OutlineTimer;

class BrushCommands : public QObject, public ovcommands::CommandGroup {
 public:
  struct Hooks {
    std::function<bool()> require24Bit;          // slot 0's picture at 24 bits, or refused
    std::function<void(const QString&)> status;  // a line in the status bar
    std::function<void(int mode)> showPalette;   // the mode's palette, the others hidden
    std::function<void()> pickTarget;            // the colour swap's colour to replace
  };

  BrushCommands(QObject* parent, ovdocs::ImageSlots& slots, ovdocs::ImageView& view,
                MouseTools& tools, ovedit::UndoStore& undo, OutlineTimer& outline,
                ovdocs::ProgressUi& progress, Hooks hooks);
  // Frees the library's undo area and takes the progress routine back.
  ~BrushCommands() override;

  void bindTo(ovcommands::CommandSet& commands) override;

  // Starts the tool of `mode` (air brush, clone, colour swap or red eye); false when it
  // cannot start (another view active, no picture, not 24-bit, no brush copy).
  bool start(int mode);
  // A palette asks for a colour: the next click on the picture gives it, then the mode of
  // before comes back.
  void pickColour(std::function<void(QRgb)> picked);
  BrushContext& context() { return context_; }

 private:
  std::unique_ptr<MouseTool> toolFor(int mode);

  ovdocs::ImageSlots& slots_;
  ovdocs::ImageView& view_;
  MouseTools& tools_;
  Hooks hooks_;
  BrushContext context_;
};

}  // namespace ovtools
