#include "convert/save_commands.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

#include "convert/jpeg_dialog.h"
#include "convert/tiff_dialog.h"
#include "documents/image_slots.h"

namespace ovconvert {

SaveCommands::SaveCommands(QWidget* window, ovdocs::ImageSlots& slots, ovsettings::RegStore& store,
                           std::function<void(const QString&)> saved)
    : QObject(window),
      slots_(slots),
      saver_(slots, {[](bool on) {
                       on ? QApplication::setOverrideCursor(Qt::WaitCursor)
                          : QApplication::restoreOverrideCursor();
                     },
                     [&store, window] { return AskJpegQuality(store, window); },
                     [window](TiffOptions& options) { return AskTiffOptions(options, window); },
                     std::move(saved)}) {}

void SaveCommands::bindTo(ovcommands::CommandSet& commands) {
  save_ = commands.bind(ovcommands::CommandId::act_file_save, [this] {
    const int slot = slots_.activeSlot;
    const QString file = slots_[slot].info.fileName;
    if (!file.isEmpty()) saver_.SaveImage(file, slot);
  });
}

void SaveCommands::update(const ovcommands::EnablingState& state) {
  if (!save_) return;
  const ovdocs::ImageSlot& active = slots_[slots_.activeSlot];
  save_->setEnabled(!state.slideShowRunning && active.image && active.info.modified);
}

}  // namespace ovconvert
