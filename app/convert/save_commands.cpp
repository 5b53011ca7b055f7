#include "convert/save_commands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QWidget>

#include "convert/jpeg_dialog.h"
#include "convert/save_as_dialog.h"
#include "convert/tiff_dialog.h"
#include "documents/image_slots.h"
#include "platform/native_path.h"
#include "settings/app_mode.h"
#include "settings/reg_store.h"

namespace ovconvert {
namespace {

// The default save folder as stored ("C:\" and the like), as a native folder.
QString defaultSaveFolder(const ovsettings::RegStore& store) {
  const QString stored =
      store.readString(ovsettings::RegStore::sectionPath("Default\\Folders"),
                       QStringLiteral("Save All Files To "), QStringLiteral("C:\\"));
  return ovplatform::toNative(stored, ovplatform::DriveMap::fromSystem());
}

}  // namespace

SaveCommands::SaveCommands(QWidget* window, ovdocs::ImageSlots& slots, ovsettings::RegStore& store,
                           SaveAsPlaces places, std::function<void(const QString&)> saved)
    : QObject(window),
      slots_(slots),
      saver_(slots, {[](bool on) {
                       on ? QApplication::setOverrideCursor(Qt::WaitCursor)
                          : QApplication::restoreOverrideCursor();
                     },
                     [&store, window] { return AskJpegQuality(store, window); },
                     [window](TiffOptions& options) { return AskTiffOptions(options, window); },
                     std::move(saved),
                     [&store, window, places](const QString& file, int index) {
                       const bool useDefault =
                           places.appMode &&
                           places.appMode->has(ovsettings::AppMode::kUseDefaultSaveFolder);
                       const SaveAsStart start = saveAsStart(
                           file, index, places.shownFolder ? places.shownFolder() : QString(),
                           QDir::currentPath(), useDefault, defaultSaveFolder(store));
                       return AskSaveAsName(start, window);
                     }}) {}

void SaveCommands::bindTo(ovcommands::CommandSet& commands) {
  save_ = commands.bind(ovcommands::CommandId::act_file_save, [this] {
    const int slot = slots_.activeSlot;
    const QString file = slots_[slot].info.fileName;
    if (!file.isEmpty()) saver_.SaveImage(file, slot);
  });
  save_as_ =
      commands.bind(ovcommands::CommandId::act_file_save_as, [this] { saveAs(slots_.activeSlot); });
}

bool SaveCommands::saveAs(int slot) {
  return saver_.SaveImageAs(slots_[slot].info.fileName, slot);
}

void SaveCommands::update(const ovcommands::EnablingState& state) {
  if (!save_) return;
  const ovdocs::ImageSlot& active = slots_[slots_.activeSlot];
  save_->setEnabled(!state.slideShowRunning && active.image && active.info.modified);
  save_as_->setEnabled(active.image != 0);
}

}  // namespace ovconvert
