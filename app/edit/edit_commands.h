// The edit commands of the Image, Effects and Edit menus: each runs its operation through
// the one EditRunner on the active slot, Undo and Redo trade pictures with the UndoStore, and
// the clipboard commands copy, cut and paste. The group keeps their enabling by the edit rules
// and the Undo and Redo captions.
#pragma once

#include <QObject>
#include <functional>
#include <vector>

#include "commands/command_group.h"
#include "edit/edit_operation.h"

class QAction;

namespace ovdocs {
class ImageSlots;
}

namespace ovedit {

class EditDialogs;
class EditRunner;
class SlotSelection;
class UndoStore;

// What the commands ask of the window.
struct EditHooks {
  std::function<void()> endTools;           // back to the normal mouse tool mode
  std::function<bool()> clipboardAllowed;   // the mouse tool mode allows the clipboard
  std::function<bool()> paste;              // the clipboard's picture into the active slot
  std::function<void()> eraseBrushOutline;  // before the brush tools' undo repaints
};

class EditCommands : public QObject, public ovcommands::CommandGroup {
 public:
  // Without `dialogs` the commands that open a dialog stay unbound.
  EditCommands(QObject* parent, ovdocs::ImageSlots& slots, UndoStore& undo, EditRunner& runner,
               SlotSelection& selection, EditDialogs* dialogs, EditHooks hooks);

  void bindTo(ovcommands::CommandSet& commands) override;
  void update(const ovcommands::EnablingState& state) override;

  // A command on the active slot: ends the mouse tools, runs `op`; true when it committed.
  bool runEdit(const EditOperation& op);
  bool undo();
  bool redo();
  void countColors();
  // Require24Bit for the active slot, its Yes running "Increase Color".
  bool require24Bit();

 private:
  void bindEdit(ovcommands::CommandSet& commands, ovcommands::CommandId id,
                std::function<std::optional<EditOperation>()> operation);
  void bindDialogCommands(ovcommands::CommandSet& commands);
  // Undo (true) or Redo of the active slot.
  bool exchange(bool undo);
  // The Undo and Redo commands' captions and enabling.
  void updateUndo();
  void updateClipboard();
  int recordedDepth() const;

  ovdocs::ImageSlots& slots_;
  UndoStore& undo_;
  EditRunner& runner_;
  SlotSelection& selection_;
  EditDialogs* dialogs_;
  EditHooks hooks_;
  std::vector<std::pair<ovcommands::CommandId, QAction*>> ruled_;
  QAction* undo_action_ = nullptr;
  QAction* redo_action_ = nullptr;
  QAction* cut_ = nullptr;
  QAction* copy_ = nullptr;
  QAction* paste_ = nullptr;
};

}  // namespace ovedit
