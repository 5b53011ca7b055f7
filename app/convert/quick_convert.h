// Quick Convert: the active picture written to a new file in one of eight common formats
// through one small dialog. `QuickConvertChoice` is the dialog's state and rules; the choice
// of format and of the folder box persist at every change, also when the dialog is cancelled.
#pragma once

#include <QString>
#include <array>

namespace ovsettings {
class RegStore;
}

namespace ovconvert {

class ImageSaver;

struct QuickFormat {
  const char* caption;  // "BMP"
  int saveIndex;        // the save format's index, 1..19
};

// The items of "Convert To" in their order.
inline constexpr std::array<QuickFormat, 8> kQuickFormats{{{"BMP", 1},
                                                           {"PNG", 10},
                                                           {"GIF", 5},
                                                           {"TIF", 15},
                                                           {"TGA", 14},
                                                           {"PCX", 9},
                                                           {"EPS", 4},
                                                           {"JPG", 7}}};

class QuickConvertChoice {
 public:
  // For the picture of `sourceFile` (full path); `defaultFolder` is the default Save As
  // folder as a native path.
  QuickConvertChoice(ovsettings::RegStore& store, const QString& sourceFile,
                     const QString& defaultFolder);

  int item() const { return item_; }
  int saveIndex() const { return kQuickFormats[static_cast<size_t>(item_)].saveIndex; }
  // Another format: stored at once; the name takes its extension.
  void setItem(int item);

  const QString& name() const { return name_; }
  // Typing in the name box.
  void setName(const QString& name) { name_ = name; }
  // Leaving the name box: the name takes the format's extension again.
  void leaveName();

  // The folder box, with its trailing "/".
  const QString& folder() const { return folder_; }
  bool useSaveFolder() const { return use_save_folder_; }
  // The check box: stored at once; the folder box shows the default folder or the source's.
  void setUseSaveFolder(bool on);
  // A folder picked with "....": shown; while the box is ticked it becomes the default folder.
  void pickFolder(const QString& folder);

  // OK is possible: a name that is neither empty, nor starting with ".", nor holding a "/".
  bool canAccept() const;
  QString outputPath() const { return folder_ + name_; }

 private:
  void showFolder();

  ovsettings::RegStore& store_;
  QString source_;
  QString default_folder_;
  int item_ = 0;
  QString name_;
  QString folder_;
  bool use_save_folder_ = false;
};

// QuickConvertSave: asks before an existing `path` is written over, then saves the slot's
// picture there through the route of save format `index`. On success the slot refers to the
// new file and is no longer modified. False when nothing was written.
bool QuickConvertSave(ImageSaver& saver, const QString& path, int slot, int index);

}  // namespace ovconvert
