/*
 * Writes a slot's picture to a file along one of three routes picked by the save format: a plain
 * engine save, a JPEG route that may first raise the depth and then asks the quality (or copies
 * the original file instead), and a TIFF route that asks compression, appending and page. Every
 * write passes through run(), which wraps the work in the busy hook and hands it to the run hook
 * when one is set. writeFile adds clearing the engine's error list before the work, and either
 * showing that list after a failure or calling the saved hook. SaveImage and SaveInFormat then
 * bring the slot's record up to date, and the active slot's copy in currentInfo with it.
 */
#include "convert/image_saver.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include "convert/save_as.h"
#include "convert/save_formats.h"
#include "convert/tiff_options.h"
#include "convert/page_replace.h"
#include "convert/tiff_writer.h"
#include "documents/image_slots.h"
#include "documents/slot_loader.h"
#include "ovengine/ovengine.h"
#include "platform/error_texts.h"
#include "platform/message_boxes.h"

namespace ovconvert {
namespace {

// The picture is the JPEG file's own: unchanged since the load, from a first page, and the
// file still has the size and date it had then. Copying a file onto itself is no save.
bool mayCopyOriginal(const ovdocs::TIMAGEINFO& info, const QString& target) {
  // Size and date are compared with the ones recorded at load, so any rewrite of the source since
  // then rules the copy out. A target that does not exist yet has an empty canonical path, which
  // never matches the existing source's. A page of 0 passes like page 1.
  const QFileInfo source(info.fileName);
  return !info.modified && info.saveFormatIndex == OV_save_format_index(IG_FORMAT_JPG) &&
         info.page <= 1 && source.isFile() && source.size() == info.fileSize &&
         source.lastModified() == info.fileDate &&
         source.canonicalFilePath() != QFileInfo(target).canonicalFilePath();
}

// `from` copied to `to` through a file beside it that takes the name once complete and
// synced; a failure leaves `to` as it was, with the reason on the engine's list.
bool copyFile(const QString& from, const QString& to) {
  QFile in(from);
  QSaveFile out(to);
  // Records the code and the current errno on the engine's error list, so that each check can fail
  // in a single return.
  const auto failed = [](int code) {
    IG_error_set("save", __LINE__, code, errno, 0);
    return false;
  };
  if (!in.open(QIODevice::ReadOnly)) return failed(IGE_FILE_READ_ERROR);
  if (!out.open(QIODevice::WriteOnly)) return failed(IGE_CANNOT_OPEN_FILE);
  while (!in.atEnd()) {
    // Reads 1 MiB at a time; an empty chunk before atEnd() means the read failed.
    const QByteArray chunk = in.read(1 << 20);
    if (chunk.isEmpty()) return failed(IGE_FILE_READ_ERROR);
    if (out.write(chunk) != chunk.size()) return failed(IGE_FILE_WRITE_ERROR);
  }
  // commit() renames the finished file over `to`. Every earlier return leaves the QSaveFile
  // uncommitted, and Qt then discards the temporary file. The `||` records an error only when the
  // commit itself fails.
  return out.commit() || failed(IGE_FILE_WRITE_ERROR);
}

}  // namespace

// The busy hook is switched off again whatever `work` returns. Without a run hook the work runs in
// place on the calling thread.
bool ImageSaver::run(const std::function<bool()>& work) {
  if (hooks_.busy) hooks_.busy(true);
  const bool ok = hooks_.run ? hooks_.run(work) : work();
  if (hooks_.busy) hooks_.busy(false);
  return ok;
}

bool ImageSaver::SaveWithFormat(const QString& file, int slot, int format) {
  if (!ovdocs::ImageSlots::isSlot(slot)) return false;
  // 0 for a file that cannot be opened or is not GIF, DCX or icon. Example: a 3-page GIF is asked
  // about and, after Yes, replaced through the trash; a 1-page GIF goes to IG_save_file. No is a
  // plain false with no error box.
  const int pages = multiPageCount(file);
  if (pages > 1 && !mayReplacePages(file, pages)) return false;
  const OV_IMAGE image = slots_[slot].image;
  return writeFile(file, [&] {
    return pages > 1 ? replaceThroughTrash(image, file, format)
                     : IG_save_file(image, QFile::encodeName(file).constData(), format) == 0;
  });
}

bool ImageSaver::writeFile(const QString& file, const std::function<bool()>& work) {
  // Clearing first means ShowFileErrors reports only this write's errors.
  IG_error_clear();
  if (!run(work)) {
    ovplatform::ShowFileErrors(file);
    return false;
  }
  if (hooks_.saved) hooks_.saved(file);
  return true;
}

bool ImageSaver::SaveAsJpeg(int slot, const QString& file) {
  if (!ovdocs::ImageSlots::isSlot(slot)) return false;
  const OV_IMAGE image = slots_[slot].image;
  int32_t bits = 0;
  IG_image_dimensions_get(image, nullptr, nullptr, &bits);
  // The question shows the slot's recorded bits per pixel. A positive result from the promotion
  // stops the save.
  if (bits < 8) {
    using Boxes = ovplatform::MessageBoxes;
    const QString question =
        QStringLiteral(
            "JPEG Format requires 8 Bpp minimum.\r%1 is %2 Bpp\rWould You like Orvix "
            "Viewer to increase the color color depth to 24 Bpp?")
            .arg(file)
            .arg(slots_[slot].info.bitsPerPixel);
    if (ovplatform::ask(Boxes::Icon::kQuestion, QString::fromLatin1(ovplatform::kErrorCaption),
                        question, Boxes::Buttons::kYesNo) != Boxes::Answer::kYes)
      return false;
    if (IG_IP_color_promote(image, 3) > 0) return false;
    // The record and what shows it follow the new depth now, whatever comes next.
    slots_.RedisplaySlot(slot, false);
  }
  // The copy is offered only when mayCopyOriginal holds. Without a quality hook, or on Cancel,
  // nothing is written.
  JpegCopy copy{mayCopyOriginal(slots_[slot].info, file), false};
  if (!hooks_.askJpegQuality || !hooks_.askJpegQuality(copy)) return false;
  // A JPEG re-encode goes through SaveWithFormat, which also applies the multi-page check to the
  // target.
  if (!copy.chosen) return SaveWithFormat(file, slot, IG_FORMAT_JPG);
  const QString source = slots_[slot].info.fileName;
  // The copy goes through writeFile, so the hourglass, the error box and the saved hook apply to
  // it as to an engine save.
  return writeFile(file, [&] { return copyFile(source, file); });
}

bool ImageSaver::SaveAsTiff(int slot, const QString& file) {
  if (!ovdocs::ImageSlots::isSlot(slot)) return false;
  const OV_IMAGE image = slots_[slot].image;
  int32_t bits = 0;
  IG_image_dimensions_get(image, nullptr, nullptr, &bits);
  const TiffFile existing = readTiffFile(file);
  TiffOptions options(file, existing.pages, existing.compression, bits);
  if (!hooks_.askTiffOptions || !hooks_.askTiffOptions(options)) return false;
  // Appending counts only when the target already has pages; ticking it for a new file writes a
  // fresh file.
  const bool append = options.append() && existing.pages > 0;
  // An added page takes the file's own compression.
  const int code = append ? IG_SAVE_CODE(IG_FORMAT_TIF, existing.compression) : options.saveCode();
  JpegCopy noCopy;
  // A JPEG-compressed TIFF, including an append to a file with that compression, asks the quality
  // as well; noCopy leaves the copy box out of the dialog.
  if (code == IG_SAVE_CODE(IG_FORMAT_TIF, IG_COMPRESSION_JPEG) &&
      (!hooks_.askJpegQuality || !hooks_.askJpegQuality(noCopy)))
    return false;
  IG_error_clear();
  if (!run([&] { return writeTiffPage(image, file, code, append, options.page()); })) {
    // writeTiffPage can fail without putting anything on the engine's list; a generic text then
    // stands in for an empty error box.
    if (IG_error_check() > 0)
      ovplatform::ShowFileErrors(file);
    else
      ovplatform::ShowErrorText(QStringLiteral("The file \"%1\" could not be written.").arg(file));
    return false;
  }
  ovdocs::TIMAGEINFO& info = slots_[slot].info;
  // Absolute paths, not canonical ones, decide whether this was the slot's own file. If so, the
  // page count is re-read from disk, and the page becomes the appended page or 1.
  if (QFileInfo(file).absoluteFilePath() == QFileInfo(info.fileName).absoluteFilePath()) {
    info.pageCount = readTiffFile(file).pages;
    info.page = append ? options.page() : 1;
  }
  if (hooks_.saved) hooks_.saved(file);
  return true;
}

bool ImageSaver::written(const SaveFormat& format, int slot, const QString& file) {
  // The JPEG and TIFF routes return directly; kPlain falls through to an engine save with the
  // format's engine number.
  switch (format.route) {
    case SaveRoute::kJpeg:
      return SaveAsJpeg(slot, file);
    case SaveRoute::kTiff:
      return SaveAsTiff(slot, file);
    case SaveRoute::kPlain:
      break;
  }
  return SaveWithFormat(file, slot, format.engineFormat);
}

bool ImageSaver::SaveInFormat(const QString& file, int slot, int index) {
  const SaveFormat* format = saveFormat(index);
  // Short-circuits, so nothing is written for a bad slot or an unknown index.
  if (!ovdocs::ImageSlots::isSlot(slot) || !format || !written(*format, slot, file)) return false;
  ovdocs::ImageSlot& s = slots_[slot];
  // View slots take a fresh record of the written file. Only TIFF keeps the current page, because
  // the other routes write a single picture. Zoom, resolution, print size and transparency are
  // carried over from the old record so the view stays as it was; other slots only lose the
  // modified flag.
  if (slot < ovdocs::ImageSlots::kViewSlots) {
    const int page = format->route == SaveRoute::kTiff ? s.info.page : 1;
    ovdocs::TIMAGEINFO info = ovdocs::recordOfFile(file, s.image, page);
    if (format->route != SaveRoute::kTiff) info.page = 1;
    info.zoom = s.info.zoom;
    info.zoomWhole = s.info.zoomWhole;
    info.zoomRect = s.info.zoomRect;
    info.resolutionX = s.info.resolutionX;
    info.resolutionY = s.info.resolutionY;
    info.printWidth = s.info.printWidth;
    info.printHeight = s.info.printHeight;
    info.transparent = s.info.transparent;
    s.info = info;
  } else {
    s.info.modified = false;
  }
  // currentInfo is a separate copy of the active slot's record, so it has to be assigned again
  // after each change.
  if (slot == slots_.activeSlot) slots_.currentInfo = s.info;
  slots_.RedisplaySlot(slot, false);  // what shows the record follows
  return true;
}

bool ImageSaver::SaveImageAs(const QString& file, int slot) {
  // Without a Save As hook nothing is asked. An empty optional (Cancel) gives false.
  if (!ovdocs::ImageSlots::isSlot(slot) || !hooks_.askSaveAsName) return false;
  const std::optional<SaveAsTarget> target =
      hooks_.askSaveAsName(file, slots_[slot].info.saveFormatIndex);
  return target && SaveInFormat(target->file, slot, target->formatIndex);
}

bool ImageSaver::SaveImage(const QString& file, int slot) {
  if (!ovdocs::ImageSlots::isSlot(slot) || file.isEmpty()) return false;
  ovdocs::TIMAGEINFO& info = slots_[slot].info;
  // Null marks a format that cannot be written. The box names the bare file name and the record's
  // format name.
  const SaveFormat* format = saveFormat(info.saveFormatIndex);
  if (!format) {
    ovplatform::ShowErrorText(
        QStringLiteral("%1 is a %2 file.\rThe image cannot be saved in this format.")
            .arg(QFileInfo(file).fileName(), info.formatName));
    return false;
  }
  if (!written(*format, slot, file)) return false;
  // Storing the new size and date lets a later mayCopyOriginal compare against the file just
  // written.
  const QFileInfo onDisk(file);
  info.modified = false;
  info.fileSize = onDisk.size();
  info.fileDate = onDisk.lastModified();
  if (slot == slots_.activeSlot) slots_.currentInfo = info;
  return true;
}

}  // namespace ovconvert
