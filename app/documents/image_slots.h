// The main window's image places: slot 0 is the main view, 1 to 25 the cells of the
// multi-image view, 26 holds the image project page while it is saved. Each slot owns its
// engine image, and the table says when a slot's picture changes, so that every view of it
// (the display, the title line, the file information, the enabling of commands, the undo
// store) follows one announcement instead of being repainted by hand.
#pragma once

#include <QObject>
#include <QString>
#include <array>

#include "documents/image_info.h"
#include "ovengine/ov_types.h"

namespace ovdocs {

struct TImageDescription {
  QString text;
  int index = -1;  // line in the folder's description file; -1 = none
};

struct ImageSlot {
  OV_IMAGE image = 0;
  OV_RECT deviceRect{};
  TImageDescription description;
  TIMAGEINFO info;
};

class ImageSlots : public QObject {
  Q_OBJECT

 public:
  static constexpr int kViewSlots = 26;  // 0 and the 25 cells
  static constexpr int kProjectSlot = 26;

  ImageSlots() = default;
  ImageSlots(const ImageSlots&) = delete;
  ImageSlots& operator=(const ImageSlots&) = delete;
  ~ImageSlots() override;

  static bool isSlot(int slot) { return slot >= 0 && slot <= kProjectSlot; }
  ImageSlot& operator[](int slot) { return slots_.at(slot); }
  const ImageSlot& operator[](int slot) const { return slots_.at(slot); }

  // Puts a new image (owned from now on) with its record into the slot, deleting the old
  // image; the record becomes the current one and the one before is kept as the previous.
  // Does not announce: the caller fits the image first, then calls announceReplaced.
  void install(int slot, OV_IMAGE image, const TIMAGEINFO& info);
  // Deletes the slot's image and leaves the slot without one, its record as it was; the new
  // picture follows with install.
  void dropImage(int slot);
  // Deletes the slot's image and empties its record; slot 0 also loses the brush tools'
  // copy of the image. Announces the empty slot.
  void clearSlot(int slot);
  // Empties every slot without announcing (the program is ending).
  void clearAll();

  // RedisplaySlot: the slot's record (and the current record, when the slot is the active
  // one) takes the image's size, depth, resolution and print size again, then `edited` is
  // announced; what shows the slot follows it (the view refits or keeps its place, the file
  // information and the title are shown again).
  void RedisplaySlot(int slot, bool refit);
  void announceReplaced(int slot) { Q_EMIT replaced(slot); }
  // The file or folder `from` was renamed to `to`: every slot holding it, or a file below it,
  // takes the new path; each such slot is announced as renamed.
  void renameFile(const QString& from, const QString& to);

  // The copy of the main view's image the brush tools read from, and whether it is in step.
  OV_IMAGE shadowImage = 0;
  bool shadowInStep = false;
  void dropShadow();

  // An edit is running (its progress keeps the event queue going): nothing may load, paste
  // or clear a picture until it ends.
  bool editing = false;

  // The record commands act on (a copy of the active slot's).
  TIMAGEINFO currentInfo;
  int activeSlot = 0;
  bool multiView = false;

  // The record current before the last load.
  const TIMAGEINFO& previousInfo() const { return previous_info_; }
  // The multi-page file loaded last and its page.
  const QString& lastMultiPageFile() const { return last_multi_page_file_; }
  int lastMultiPage() const { return last_multi_page_; }
  void rememberMultiPage(const QString& file, int page) {
    last_multi_page_file_ = file;
    last_multi_page_ = page;
  }

 Q_SIGNALS:
  // A new picture, or none: load, paste, capture, clear.
  void replaced(int slot);
  // The slot's pixels or size changed; `refit` asks the view to fit the picture anew
  // instead of keeping its zoom and scroll position.
  void edited(int slot, bool refit);
  // The slot's file has a new path.
  void renamed(int slot);

 private:
  std::array<ImageSlot, kProjectSlot + 1> slots_{};
  TIMAGEINFO previous_info_;
  QString last_multi_page_file_;
  int last_multi_page_ = 0;
};

}  // namespace ovdocs
