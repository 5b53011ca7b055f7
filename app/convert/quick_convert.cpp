/*
 * Quick Convert's dialog state and its final write. QuickConvertChoice loads the stored format
 * item and the folder box's state from the "Conversions" section, then keeps the name's extension
 * matched to the chosen format. Every change of format or of the check box is written to the store
 * at once. The folder shown is either the default save folder or the source picture's folder.
 * QuickConvertSave asks before an existing file is overwritten and then hands the write to
 * ImageSaver.
 */
#include "convert/quick_convert.h"

#include <QFileInfo>

#include "convert/image_saver.h"
#include "convert/save_folder.h"
#include "convert/save_formats.h"
#include "platform/message_boxes.h"
#include "settings/reg_store.h"

namespace ovconvert {
namespace {

const QString kSection = QStringLiteral("Conversions");

QString keyPath() { return ovsettings::RegStore::sectionPath(kSection); }

// The last dot only counts when it is not the first character, so a name such as ".x" is kept
// whole and the extension is added to it; "photo.tif" with index 10 becomes "photo" plus save
// format 10's extension.
QString withExtension(const QString& name, int saveIndex) {
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  const QString base = dot > 0 ? name.left(dot) : name;
  return base + saveFormat(saveIndex)->extension;
}

QString withSlash(QString folder) {
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

}  // namespace

QuickConvertChoice::QuickConvertChoice(ovsettings::RegStore& store, const QString& sourceFile,
                                       const QString& defaultFolder)
    : store_(store), source_(sourceFile), default_folder_(withSlash(defaultFolder)) {
  // The items are searched rather than indexed, because the store holds a save index such as 10,
  // not the item's position.
  const int stored = store_.readInteger(keyPath(), QStringLiteral("ConvertTo"), 1);
  // A stored index that is none of the eight falls back to the first, BMP.
  for (size_t i = 0; i < kQuickFormats.size(); ++i)
    if (kQuickFormats[i].saveIndex == stored) item_ = static_cast<int>(i);
  // The name starts as the source's bare file name with its extension swapped for the chosen
  // format's.
  name_ = withExtension(QFileInfo(source_).fileName(), saveIndex());
  // The check box is read before showFolder, which needs it to decide which folder to show.
  use_save_folder_ = store_.readBoolean(keyPath(), QStringLiteral("Use Save Folder"), false);
  showFolder();
}

void QuickConvertChoice::setItem(int item) {
  // An item outside the eight is ignored, leaving the format, the store and the name as they were.
  if (item < 0 || item >= static_cast<int>(kQuickFormats.size())) return;
  item_ = item;
  store_.writeInteger(keyPath(), QStringLiteral("ConvertTo"), saveIndex());
  name_ = withExtension(name_, saveIndex());
}

void QuickConvertChoice::leaveName() {
  // An empty name stays empty, so the box is not filled with a bare extension.
  if (!name_.isEmpty()) name_ = withExtension(name_, saveIndex());
}

void QuickConvertChoice::setUseSaveFolder(bool on) {
  use_save_folder_ = on;
  store_.writeBoolean(keyPath(), QStringLiteral("Use Save Folder"), on);
  showFolder();
}

void QuickConvertChoice::pickFolder(const QString& folder) {
  folder_ = withSlash(folder);
  // With the box unticked, the picked folder is only shown and is not stored; ticking the box
  // later shows the default folder again.
  if (use_save_folder_) {
    default_folder_ = folder_;
    setDefaultSaveFolder(store_, folder_);
  }
}

bool QuickConvertChoice::canAccept() const {
  return !name_.isEmpty() && !name_.startsWith(QLatin1Char('.')) &&
         !name_.contains(QLatin1Char('/'));
}

void QuickConvertChoice::showFolder() {
  folder_ = use_save_folder_ ? default_folder_ : withSlash(QFileInfo(source_).absolutePath());
}

bool QuickConvertSave(ImageSaver& saver, const QString& path, int slot, int index) {
  if (QFileInfo::exists(path)) {
    using Boxes = ovplatform::MessageBoxes;
    // Any answer other than Yes returns false, and nothing is written.
    if (ovplatform::ask(Boxes::Icon::kQuestion, QStringLiteral("Quick Convert"),
                        QStringLiteral("The file %1 exists.\r\rDo you want to overwrite?").arg(path),
                        Boxes::Buttons::kYesNo) != Boxes::Answer::kYes)
      return false;
  }
  return saver.SaveInFormat(path, slot, index);
}

}  // namespace ovconvert
