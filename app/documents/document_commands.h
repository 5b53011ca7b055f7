// The commands on the main view's picture as a whole: "&Open...", "Clear Image" and "E&xit".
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
  // `shownFolder` is where the open dialog starts.
  DocumentCommands(QWidget* window, ImageSlots& slots, SlotLoader& loader, ImageView& view,
                   std::function<QString()> shownFolder);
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
  std::function<QString()> shown_folder_;
};

}  // namespace ovdocs
