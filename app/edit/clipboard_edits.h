// "&Copy" and "C&ut": the active slot's picture, or slot 0's selection, onto the clipboard.
#pragma once

namespace ovdocs {
class ImageSlots;
}

namespace ovedit {

class SlotSelection;

// Copies slot 0's selection, or the whole picture (always for the other slots). False when
// the slot holds no picture or the engine fails.
bool copyToClipboard(ovdocs::ImageSlots& slots, int slot, const SlotSelection& selection);
// The same, then the area is filled with white. The picture is changed without an undo step
// and marked modified; the slot is announced as edited (the view repaints).
bool cutToClipboard(ovdocs::ImageSlots& slots, int slot, const SlotSelection& selection);

}  // namespace ovedit
