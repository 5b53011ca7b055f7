// TakeClipboardImage: the clipboard's picture becomes a new, unsaved image of a slot, for
// "&Paste" and for the screen capture. It has no file: its name is the shown folder joined
// with "Clipboard_Paste" or "Screen_Capture", and saving writes it there as a Windows bitmap.
#pragma once

#include <QDateTime>
#include <QString>

#include "documents/image_info.h"
#include "documents/image_slots.h"
#include "documents/slot_loader.h"

namespace ovdocs {

enum class ClipboardKind { kPaste, kScreenCapture };

// The record of a `width` x `height` picture of `bitsPerPixel`, taken at `now`.
TIMAGEINFO clipboardRecord(ClipboardKind kind, const QString& folder, int width, int height,
                           int bitsPerPixel, const QDateTime& now);

// False, with nothing changed, when the clipboard holds no picture, the engine fails, an edit
// runs or the slot's changes may not be lost (the save question, as for a load). The slot's
// undo goes with its old picture. A paste into the main view also drops its selection and
// the brush tools' copy; a capture leaves both alone and counts as modified, its picture
// being nowhere else. The caller refreshes the view and ends its tool modes.
bool TakeClipboardImage(ImageSlots& slots, const LoadSettings& settings, LoadUi& ui,
                        const LoadTarget& target, ClipboardKind kind, const QString& folder);

}  // namespace ovdocs
