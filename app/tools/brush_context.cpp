/*
 * Holds what the brush tools share: slot 0's picture, its brush copy kept in the image slots, the
 * window, and which tool drew the outline last. ensureShadow must succeed before strokes are made.
 * strokeDone compares the painted area with the copy, keeps the copy's old pixels for Undo, then
 * swaps the area so the copy matches the picture again.
 */
#include "tools/brush_context.h"

#include <QApplication>
#include <vector>

#include "documents/image_slots.h"
#include "edit/undo_store.h"
#include "ovengine/ovengine.h"
#include "platform/message_boxes.h"
#include "rasterfx32/rasterfx32.h"
#include "tools/outline_timer.h"

namespace ovtools {

BrushContext::BrushContext(ovdocs::ImageSlots& slots, ovedit::UndoStore& undo, OV_HWND window,
                           OutlineTimer& outline, std::function<void(const QString&)> status)
    : slots_(slots), undo_(undo), window_(window), outline_(outline), status_(std::move(status)) {}

OV_IMAGE BrushContext::image() const { return slots_[0].image; }

OV_IMAGE BrushContext::shadow() const { return slots_.shadowImage; }

bool BrushContext::ensureShadow() {
  // A copy already made for this step that is still valid is reused, so restarting a tool does not
  // duplicate the picture again.
  if (slots_.shadowInStep && IG_image_is_valid(slots_.shadowImage)) return true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  slots_.dropShadow();
  // Events are processed once so that the wait cursor shows before the duplicate, which can be
  // slow.
  QCoreApplication::processEvents();
  OV_IMAGE copy = 0;
  const OV_ERRCOUNT errors = IG_image_duplicate(image(), &copy);
  QApplication::restoreOverrideCursor();
  if (errors > 0 || !copy) {
    // A copy returned together with errors is deleted, so a failure leaves no brush copy behind.
    if (copy) IG_image_delete(copy);
    ovplatform::ShowEngineErrors(errors);
    return false;
  }
  slots_.shadowImage = copy;
  slots_.shadowInStep = true;
  return true;
}

namespace {

// Whether the pixels of `area` differ between the two images (of one size and depth).
bool differ(OV_IMAGE a, OV_IMAGE b, const OV_RECT& area) {
  int32_t size = 0;
  // Any failure to size or read the area counts as a difference, so the stroke is still recorded
  // rather than lost.
  if (IG_DIB_area_size_get(a, &area, OV_AREA_FORMAT, &size) != 0 || size <= 0) return true;
  std::vector<uint8_t> first(static_cast<size_t>(size)), second(static_cast<size_t>(size));
  if (IG_DIB_area_get(a, &area, first.data(), OV_AREA_FORMAT) != 0 ||
      IG_DIB_area_get(b, &area, second.data(), OV_AREA_FORMAT) != 0)
    return true;
  return first != second;
}

}  // namespace

void BrushContext::strokeDone(const OV_RECT& changed, const QString& caption) {
  if (changed.right < changed.left || changed.bottom < changed.top ||
      (changed.left == 0 && changed.top == 0 && changed.right == 0 && changed.bottom == 0))
    return;
  OV_RECT area = changed;
  // The brushes report the area they went over; one that changed no pixel is no edit.
  if (!differ(image(), shadow(), area)) return;
  // The brush copy still holds the pixels from before the stroke, and those are what Undo keeps.
  if (Undo_area_set(shadow(), &area, static_cast<int32_t>(image())) == 1) {
    undo_.recordToolEdit(caption);
  } else {
    // The picture changed all the same; without its old pixels nothing can be undone.
    undo_.ClearUndo(0);
    slots_[0].info.modified = true;
    if (slots_.activeSlot == 0) slots_.currentInfo.modified = true;
    if (status_) status_(QStringLiteral("Not enough memory to keep this change for Undo."));
  }
  // The swap runs whether or not Undo kept the area, so the brush copy matches the painted picture
  // in both cases.
  Swap_image_data(image(), shadow(), &area);
}

void BrushContext::outlineDrawn(Owner owner, bool shown) {
  // When nothing is drawn, the previous owner is kept, so eraseOutline can still remove that
  // owner's outline.
  owner_ = shown ? owner : owner_;
  outline_.outlineDrawn(shown, [this] { eraseOutline(); });
}

void BrushContext::eraseOutline() {
  const OV_IMAGE picture = image();
  switch (owner_) {
    case kAirBrush:
      AirBrush_cursor_draw(picture, window_, 0, 0, 0, 0);
      break;
    case kClone:
      Clone_cursor_draw(picture, window_, 0, 0, 0, 0);
      break;
    case kColourSwap:
      RFX_color_swap_cursor_draw(picture, window_, 0, 0, 0, 0);
      break;
    case kNoOwner:
      break;
  }
  owner_ = kNoOwner;
}

}  // namespace ovtools
