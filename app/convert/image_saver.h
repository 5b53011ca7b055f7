// Saving a slot's picture under a name: the one engine save, the JPEG route (the depth and
// the quality asked first) and Save of the picture in its own format to its own file. The
// hourglass shows while the engine writes and goes on every path; a save never leaves a
// half-written file where a good one was (the engine writes beside the target and renames).
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "convert/jpeg_quality.h"
#include "convert/save_as.h"

namespace ovdocs {
class ImageSlots;
}

namespace ovconvert {

class TiffOptions;

// What a save needs from the windows.
struct SaveHooks {
  std::function<void(bool on)> busy;                 // the hourglass
  std::function<bool(JpegCopy& copy)> askJpegQuality;  // "JPG Save Properties"; true on OK
  std::function<bool(TiffOptions&)> askTiffOptions;  // "TIFF Save Properties"; true on OK
  std::function<void(const QString& file)> saved;    // a file was written (the list refreshes)
  // The Save As dialog for a picture of `file` in save format `index`: the name and format
  // chosen, nothing on Cancel.
  std::function<std::optional<SaveAsTarget>(const QString& file, int index)> askSaveAsName;
  // Runs the writing itself (off the window's thread, with Escape); null runs it in place.
  std::function<bool(const std::function<bool()>& work)> run;
};

class ImageSaver {
 public:
  ImageSaver(ovdocs::ImageSlots& slots, SaveHooks hooks)
      : slots_(slots), hooks_(std::move(hooks)) {}

  // SaveWithFormat: the slot's picture to `file` as engine format `format`; an engine error is
  // shown in a box (a cancel is not). A file of several GIF, DCX or icon pages is written over
  // only when the user agrees, and then goes to the trash. True when written.
  bool SaveWithFormat(const QString& file, int slot, int format);

  // SaveAsJpeg: a picture below 8 bits per pixel is raised to 24 when the user agrees (the
  // slot's record and the views follow at once, the picture counts as changed no more than
  // before); then the quality; then the save. A picture unchanged since it was loaded from a
  // JPEG file that is still the same may instead be written as a copy of that file. False on
  // No or Cancel.
  bool SaveAsJpeg(int slot, const QString& file);

  // SaveAsTiff: the compression, appending and the page asked (an appended page takes the
  // file's own compression; the JPEG one asks the quality too); then the file is written beside
  // the target and renamed over it. On success a slot saved to its own file takes the file's
  // pages. False on Cancel or an error.
  bool SaveAsTiff(int slot, const QString& file);

  // SaveImage: the slot's own format (its save-format index) to `file`. A format that cannot be
  // written is named in an error box. On success the slot is no longer modified and its record
  // takes the file's size and date.
  bool SaveImage(const QString& file, int slot);

  // SaveImageAs: the name and format asked, then SaveInFormat. False on Cancel or failure.
  bool SaveImageAs(const QString& file, int slot);

  // The route of save format `index` (1..19) to `file`. On success a view slot (0 to 25)
  // takes the new file's record, read from disk, and no slot counts as modified any more.
  bool SaveInFormat(const QString& file, int slot, int index);

 private:
  // The route of `format`: true when `file` was written.
  bool written(const struct SaveFormat& format, int slot, const QString& file);
  bool run(const std::function<bool()>& work);
  // `work` writes `file`: its errors are shown (a cancel says nothing), else the list is told.
  bool writeFile(const QString& file, const std::function<bool()>& work);

  ovdocs::ImageSlots& slots_;
  SaveHooks hooks_;
};

}  // namespace ovconvert
