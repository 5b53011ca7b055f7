// Saving a slot's picture under a name: the one engine save, and Save of the picture in its
// own format to its own file. The hourglass shows while the engine writes and goes on every
// path; a save never leaves a half-written file where a good one was (the engine writes
// beside the target and renames).
#pragma once

#include <QString>
#include <functional>

namespace ovdocs {
class ImageSlots;
}

namespace ovconvert {

class ImageSaver {
 public:
  // `busy` shows and hides the hourglass; `saved` is told each file written (the file list
  // refreshes from it).
  ImageSaver(ovdocs::ImageSlots& slots, std::function<void(bool)> busy,
             std::function<void(const QString& file)> saved = {})
      : slots_(slots), busy_(std::move(busy)), saved_(std::move(saved)) {}

  // SaveWithFormat: the slot's picture to `file` as engine format `format`; an engine error is
  // shown in a box. True when written.
  bool SaveWithFormat(const QString& file, int slot, int format);

  // SaveImage for the formats written in one step: the slot's own format (its save-format
  // index) to `file`. A format that cannot be written is named in an error box. On success
  // the slot is no longer modified and its record takes the file's size and date. The JPEG
  // and TIFF routes, which ask for their options first, are not taken here: false.
  bool SaveImage(const QString& file, int slot);

 private:
  ovdocs::ImageSlots& slots_;
  std::function<void(bool)> busy_;
  std::function<void(const QString&)> saved_;
};

}  // namespace ovconvert
