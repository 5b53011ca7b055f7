/*
 * Reads and writes file descriptions through a FileDescriptions store opened on the file's own
 * folder for each call. The bound command asks for new text with AskDescription, then describe
 * stores it, copies the stored text and index back into the active slot, and calls the shown
 * callback. update enables the command from the shared enabling state.
 */
#include "files/description_commands.h"

#include <QAction>
#include <QFileInfo>
#include <QWidget>

#include "commands/command_set.h"
#include "files/describe_dialog.h"
#include "files/file_descriptions.h"
#include "platform/message_boxes.h"

namespace ovfiles {

ovdocs::TImageDescription descriptionOf(const QString& file) {
  // An empty name gives an empty description without opening any folder.
  if (file.isEmpty()) return {};
  FileDescriptions store;
  store.setFolder(QFileInfo(file).absolutePath());
  const FileDescriptions::Description d = store.get(QFileInfo(file).fileName());
  return {d.text, d.index};
}

DescriptionCommands::DescriptionCommands(QWidget* window, ovdocs::ImageSlots& slots,
                                         std::function<void(int)> shown)
    : QObject(window), window_(window), slots_(slots), shown_(std::move(shown)) {}

void DescriptionCommands::bindTo(ovcommands::CommandSet& commands) {
  describe_ = commands.bind(ovcommands::CommandId::act_sys_edit_file_description_, [this] {
    const ovdocs::ImageSlot& active = slots_[slots_.activeSlot];
    if (const auto text =
            AskDescription(active.info.fileName, active.description.text, window_))
      describe(*text);
  });
}

bool DescriptionCommands::describe(const QString& text) {
  const int slot = slots_.activeSlot;
  const QString file = slots_[slot].info.fileName;
  if (file.isEmpty()) return false;
  FileDescriptions store;
  store.setFolder(QFileInfo(file).absolutePath());
  if (!store.set(QFileInfo(file).fileName(), text)) {
    ShowDescriptionError(store);
    return false;
  }
  // Reads back after storing, so the slot holds the text and index as the store keeps them rather
  // than the text as typed.
  const FileDescriptions::Description d = store.get(QFileInfo(file).fileName());
  slots_[slot].description = {d.text, d.index};
  if (shown_) shown_(slot);
  return true;
}

void DescriptionCommands::update(const ovcommands::EnablingState& state) {
  // Off during a slide show, without a picture, and for pictures with no file name, since there is
  // then no folder to write to.
  if (describe_)
    describe_->setEnabled(!state.slideShowRunning && state.activeSlotHasImage &&
                          !slots_[slots_.activeSlot].info.fileName.isEmpty());
}

}  // namespace ovfiles
