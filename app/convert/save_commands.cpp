/*
 * Binds Save, Save As and Quick Convert to the image slots and enables them. The single ImageSaver
 * receives callbacks for the busy cursor, the JPEG and TIFF questions, the list refresh after a
 * save, the Save As dialog and running work through SaveRunner. The Save As start is rebuilt at
 * each request from the app mode, the list's shown folder and the stored default folder. bindTo
 * must run before update has any effect.
 */
#include "convert/save_commands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QWidget>

#include "convert/file_list_link.h"
#include "convert/jpeg_dialog.h"
#include "convert/quick_convert_dialog.h"
#include "convert/save_as_dialog.h"
#include "convert/save_folder.h"
#include "convert/save_runner.h"
#include "convert/tiff_dialog.h"
#include "documents/image_slots.h"
#include "settings/app_mode.h"
#include "settings/reg_store.h"

namespace ovconvert {

void busyCursor(bool on) {
  // Qt's override cursors stack, so each call with true needs a matching call with false.
  on ? QApplication::setOverrideCursor(Qt::WaitCursor) : QApplication::restoreOverrideCursor();
}

SaveCommands::SaveCommands(QWidget* window, ovdocs::ImageSlots& slots, ovsettings::RegStore& store,
                           FileListLink& list, const ovsettings::AppMode& appMode)
    : QObject(window),
      window_(window),
      slots_(slots),
      store_(store),
      list_(list),
      runner_(new SaveRunner(this)),
      saver_(slots,
             {.busy = busyCursor,
              .askJpegQuality = [&store, window](JpegCopy& copy) {
                // The lambdas hold references to store, list and appMode, so those objects must
                // outlive this SaveCommands.
                return AskJpegQuality(store, window, &copy);
              },
              .askTiffOptions = [window](TiffOptions& options) {
                return AskTiffOptions(options, window);
              },
              .saved = [&list](const QString& file) { list.refresh(file); },
              .askSaveAsName =
                  [&store, &list, &appMode, window](const QString& file, int index) {
                    const bool useDefault = appMode.has(ovsettings::AppMode::kUseDefaultSaveFolder);
                    const SaveAsStart start =
                        saveAsStart(file, index, list.shownFolder(), QDir::currentPath(),
                                    useDefault, defaultSaveFolder(store));
                    return AskSaveAsName(start, window);
                  },
              .run = [this](const std::function<bool()>& work) { return runner_->run(work); }}) {}

void SaveCommands::bindTo(ovcommands::CommandSet& commands) {
  using enum ovcommands::CommandId;
  save_ = commands.bind(act_file_save, [this] {
    const int slot = slots_.activeSlot;
    const QString file = slots_[slot].info.fileName;
    // A picture with no file name is not saved by Save; Save As handles that case.
    if (!file.isEmpty()) saver_.SaveImage(file, slot);
  });
  save_as_ = commands.bind(act_file_save_as, [this] { saveCurrentImageAs(); });
  quick_convert_ = commands.bind(act_file_quick_convert_, [this] { quickConvert(); });
}

bool SaveCommands::saveAs(int slot) {
  // The old name is taken before the save, because SaveImageAs gives the slot its new name.
  const QString old = slots_[slot].info.fileName;
  if (!saver_.SaveImageAs(old, slot)) return false;
  // The description only moves for view slots, and only when the picture had a file before.
  if (slot < ovdocs::ImageSlots::kViewSlots && !old.isEmpty())
    list_.copyDescription(old, slots_[slot].info.fileName);
  return true;
}

bool SaveCommands::saveCurrentImageAs() {
  const int slot = slots_.activeSlot;
  if (!saveAs(slot)) return false;
  list_.selectAndFocus(slots_[slot].info.fileName);
  return true;
}

void SaveCommands::quickConvert() {
  const int slot = slots_.activeSlot;
  if (!slots_[slot].image) return;
  if (const auto order = AskQuickConvert(store_, slots_[slot].info.fileName, window_))
    QuickConvertSave(saver_, order->path, slot, order->saveIndex);
  // The list is refocused on the current file whether or not the conversion ran or succeeded.
  list_.selectAndFocus(slots_.currentInfo.fileName);
}

void SaveCommands::update(const ovcommands::EnablingState& state) {
  // Before bindTo, the actions do not exist and nothing is enabled; bindTo sets all three
  // together.
  if (!save_) return;
  const ovdocs::ImageSlot& active = slots_[slots_.activeSlot];
  save_->setEnabled(!state.slideShowRunning && active.image && active.info.modified);
  save_as_->setEnabled(active.image != 0);
  quick_convert_->setEnabled(active.image != 0);
}

}  // namespace ovconvert
