// The commands on the main view's picture as a whole: "Clear Image" and "E&xit".
#pragma once

#include <QObject>
#include <functional>

#include "commands/command_group.h"

class QWidget;

namespace ovdocs {

class ImageSlots;
class ImageView;
class SlotLoader;

// What the shared enabling rules see of the slots (no slide show runs yet).
ovcommands::EnablingState enablingState(const ImageSlots& slots);

class DocumentCommands : public QObject, public ovcommands::CommandGroup {
 public:
  DocumentCommands(QWidget* window, ImageSlots& slots, SlotLoader& loader, ImageView& view);
  void bindTo(ovcommands::CommandSet& commands) override;

  // OpenFileInView for the main view.
  bool open(const QString& file);
  // "Clear Image": the active slot emptied (the slots announce it).
  void clear();

 private:
  QWidget* window_;
  ImageSlots& slots_;
  SlotLoader& loader_;
  ImageView& view_;
};

}  // namespace ovdocs
