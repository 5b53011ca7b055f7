// "&Describe File...": the description of the active picture's file, written to the
// descriptions of the file's own folder (whatever folder the list shows).
#pragma once

#include <QObject>
#include <functional>

#include "commands/command_group.h"
#include "documents/image_slots.h"

class QAction;
class QWidget;

namespace ovfiles {

class DescriptionCommands : public QObject, public ovcommands::CommandGroup {
 public:
  // `shown` is told the slot whose description changed (the title and information follow).
  DescriptionCommands(QWidget* window, ovdocs::ImageSlots& slots,
                      std::function<void(int slot)> shown);
  void bindTo(ovcommands::CommandSet& commands) override;
  void update(const ovcommands::EnablingState& state) override;

  // Stores `text` for the active slot's file (empty removes it); an error is shown. True when
  // stored.
  bool describe(const QString& text);

 private:
  QWidget* window_;
  ovdocs::ImageSlots& slots_;
  std::function<void(int)> shown_;
  QAction* describe_ = nullptr;
};

// The description of `file` as its folder's descriptions hold it.
ovdocs::TImageDescription descriptionOf(const QString& file);

}  // namespace ovfiles
