// The main window's image places: slot 0 is the main view, 1 to 25 the cells of the
// multi-image view, 26 holds the image project page while it is saved. Each slot owns its
// engine images.
#pragma once

#include <array>

#include <QString>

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
  OV_IMAGE undoImage = 0;    // the image before the last committed edit
  OV_IMAGE pendingCopy = 0;  // taken before an edit in progress
  QString undoCaption, redoCaption;
  TImageDescription description;
  TIMAGEINFO info;
};

class ImageSlots {
 public:
  static constexpr int kViewSlots = 26;  // 0 and the 25 cells
  static constexpr int kProjectSlot = 26;

  ImageSlots() = default;
  ImageSlots(const ImageSlots&) = delete;
  ImageSlots& operator=(const ImageSlots&) = delete;
  ~ImageSlots();

  static bool isSlot(int slot) { return slot >= 0 && slot <= kProjectSlot; }
  ImageSlot& operator[](int slot) { return slots_.at(slot); }
  const ImageSlot& operator[](int slot) const { return slots_.at(slot); }

  // Deletes the slot's images and empties its record; slot 0 also loses the brush tools'
  // copy of the image.
  void clearSlot(int slot);
  void clearAll();

  // The copy of the main view's image the brush tools read from, and whether it is in step.
  OV_IMAGE shadowImage = 0;
  bool shadowInStep = false;
  void dropShadow();

  // The record commands act on (a copy of the active slot's), and the one before the last load.
  TIMAGEINFO currentInfo;
  TIMAGEINFO previousInfo;
  int activeSlot = 0;
  bool multiView = false;
  // The multi-page file loaded last and its page.
  QString lastMultiPageFile;
  int lastMultiPage = 0;

 private:
  std::array<ImageSlot, kProjectSlot + 1> slots_{};
};

}  // namespace ovdocs
