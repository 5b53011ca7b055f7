/*
 * Copies or cuts a slot's picture through the engine's clipboard calls. Only slot 0 passes its
 * selection as the area; every other slot always uses the whole picture. Both refuse while
 * slots.editing is set or the slot's image is not valid, and both clear the engine's error after a
 * failed call.
 */
#include "edit/clipboard_edits.h"

#include <optional>

#include "documents/image_slots.h"
#include "edit/slot_selection.h"
#include "ovengine/ovengine.h"

namespace ovedit {
namespace {

std::optional<OV_RECT> areaOf(int slot, const SlotSelection& selection) {
  return slot == 0 ? selection.rect() : std::nullopt;
}

}  // namespace

bool copyToClipboard(ovdocs::ImageSlots& slots, int slot, const SlotSelection& selection) {
  if (!ovdocs::ImageSlots::isSlot(slot) || slots.editing) return false;
  const OV_IMAGE image = slots[slot].image;
  if (!IG_image_is_valid(image)) return false;
  const std::optional<OV_RECT> area = areaOf(slot, selection);
  if (IG_clipboard_copy(image, area ? &*area : nullptr) == 0) return true;
  IG_error_clear();
  return false;
}

bool cutToClipboard(ovdocs::ImageSlots& slots, int slot, const SlotSelection& selection) {
  if (!ovdocs::ImageSlots::isSlot(slot) || slots.editing) return false;
  ovdocs::ImageSlot& s = slots[slot];
  if (!IG_image_is_valid(s.image)) return false;
  const std::optional<OV_RECT> area = areaOf(slot, selection);
  constexpr OV_RGB kWhite{255, 255, 255};
  if (IG_clipboard_cut(s.image, area ? &*area : nullptr, &kWhite) != 0) {
    IG_error_clear();
    return false;
  }
  s.info.modified = true;
  // For slot 0, shadowInStep is also cleared before the redisplay.
  if (slot == 0) slots.shadowInStep = false;
  slots.RedisplaySlot(slot, false);
  return true;
}

}  // namespace ovedit
