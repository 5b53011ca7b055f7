/*
 * Turns the clipboard's picture into a slot's image. clipboardRecord builds the record the picture
 * would have as an uncompressed BMP file. TakeClipboardImage checks that the slot may be replaced,
 * takes the picture from the engine, drops the slot's old image and installs the new one. It then
 * fits the image to the view, fills in the resolution and announces the change.
 */
#include "documents/clipboard_image.h"

#include <QDir>

#include "documents/fit_rules.h"
#include "ovengine/ovengine.h"
#include "rasterfx32/rasterfx32.h"

namespace ovdocs {

TIMAGEINFO clipboardRecord(ClipboardKind kind, const QString& folder, int width, int height,
                           int bitsPerPixel, const QDateTime& now) {
  const bool paste = kind == ClipboardKind::kPaste;
  TIMAGEINFO info;
  info.fileName = QDir(folder).filePath(paste ? QStringLiteral("Clipboard_Paste")
                                              : QStringLiteral("Screen_Capture"));
  info.width = width;
  info.height = height;
  info.bitsPerPixel = static_cast<qint16>(bitsPerPixel);
  info.planes = 1;
  info.formatName = QStringLiteral("Windows Bitmap (BMP)");
  info.compressionName = paste ? QStringLiteral("NONE") : QString();
  // What the picture takes as an uncompressed bitmap file.
  info.fileSize = qint64{width} * height * (bitsPerPixel > 7 ? bitsPerPixel / 8 : 1) + 54;
  // Rows are padded to 4 bytes: 100 pixels at 24 bits give (2400+31)/32*4 = 300 bytes per row,
  // times 50 rows makes 15000.
  info.imageSize = qint64{(qint64{width} * bitsPerPixel + 31) / 32 * 4} * height;
  info.pageCount = 1;
  info.page = 1;
  info.fileDate = now;
  info.saveFormatIndex = 1;
  return info;
}

bool TakeClipboardImage(ImageSlots& slots, const LoadSettings& settings, LoadUi& ui,
                        const LoadTarget& target, ClipboardKind kind, const QString& folder) {
  if (!ImageSlots::isSlot(target.slot) || !IG_clipboard_paste_available() ||
      !mayReplacePicture(slots, settings, ui, target.slot))
    return false;
  OV_IMAGE image = 0;
  // A positive result or a missing handle counts as failure, and any handle obtained is freed
  // before returning.
  if (IG_clipboard_paste(&image) > 0 || !image) {
    if (image) IG_image_delete(image);
    return false;
  }
  int32_t w = 0, h = 0, bits = 0;
  IG_image_dimensions_get(image, &w, &h, &bits);
  TIMAGEINFO info = clipboardRecord(kind, folder, w, h, bits, QDateTime::currentDateTime());
  // A capture exists nowhere else once the clipboard is emptied: it counts as unsaved work.
  info.modified = kind == ClipboardKind::kScreenCapture;

  ImageSlot& s = slots[target.slot];
  // The brush tools' undo belongs to the picture going away.
  if (target.slot == 0) Undo_area_free();
  slots.dropImage(target.slot);
  ui.repaint(target.window);
  const bool mainView = target.slot == 0;
  int method = OV_FIT_TO_WINDOW;
  if (mainView) {
    if (kind == ClipboardKind::kPaste) {
      ui.resetMainView();
      slots.dropShadow();
    }
    method = chooseFitMethod(QSize(w, h), target.client, settings.fit);
  }
  slots.install(target.slot, image, info);
  fitIntoView(s, target, method, info);

  readResolution(image, ui.screenDpi(), info);
  // info gets the resolution before it is copied, so currentInfo and the slot's record hold the
  // same values.
  slots.currentInfo = info;
  ui.runQueue(1);
  s.info = info;
  s.description = {};
  slots.announceReplaced(target.slot);
  return true;
}

}  // namespace ovdocs
