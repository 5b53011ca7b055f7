/*
 * Turns a file into a slot's picture and keeps the slots' records in step. LoadImageIntoSlot reads
 * the page count and format through a descriptor, lets choosePage pick a page of a multi-page
 * file, and either takes a preloaded picture or loads the file. On success it builds the record,
 * swaps the image into the slot, fits it and announces it; a failure reports the engine's errors
 * and leaves the slot's picture alone. showSlide gives an image loaded elsewhere the same record
 * and placement, and the open and close commands ask mayReplacePicture first.
 */
#include "documents/slot_loader.h"

#include <fcntl.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "ovengine/ovengine.h"
#include "platform/error_texts.h"
#include "platform/message_boxes.h"
#include "rasterfx32/rasterfx32.h"
#include "thumbkit/thumbkit.h"

namespace ovdocs {
namespace {

using ovsettings::AppMode;

// Owns a read-only descriptor for one scope and closes it on destruction; get() is negative when
// the open failed, and callers check that before each engine call. Copying is deleted, so the
// descriptor is closed once.
class FileDescriptor {
 public:
  explicit FileDescriptor(const QString& path)
      : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// pageCount and page start at 1, so a single-page or unreadable file still counts as page 1 of 1.
struct Loaded {
  OV_IMAGE image = 0;
  int format = 0, compression = 0, pageCount = 1, page = 1;
  qint64 ms = 0;
};

TIMAGEINFO recordOf(const QString& file, const Loaded& loaded) {
  TIMAGEINFO info;
  const QFileInfo fi(file);
  info.fileName = fi.absoluteFilePath();
  int32_t w = 0, h = 0, bits = 0;
  IG_image_dimensions_get(loaded.image, &w, &h, &bits);
  info.width = w;
  info.height = h;
  info.bitsPerPixel = static_cast<qint16>(bits);
  info.planes = 1;
  // Bytes per row are rounded up to a multiple of four, then multiplied by the height. For
  // example, 10 pixels at 24 bits give (240 + 31) / 32 * 4 = 32 bytes a row, so 5 rows make 160.
  // The 64-bit product keeps large images from overflowing int.
  info.imageSize = qint64{(int64_t{w} * bits + 31) / 32 * 4} * h;
  info.formatName = QString::fromLatin1(OV_format_name(loaded.format));
  info.compressionName = QString::fromLatin1(OV_compression_name(loaded.compression));
  // A file that no longer exists gives a null date and a size of -1.
  info.fileDate = fi.exists() ? fi.lastModified() : QDateTime();
  info.fileSize = fi.exists() ? fi.size() : -1;
  info.saveFormatIndex = OV_save_format_index(loaded.format);
  info.pageCount = loaded.pageCount;
  info.page = loaded.page;
  return info;
}

}  // namespace

TIMAGEINFO recordOfFile(const QString& file, OV_IMAGE image, int page) {
  Loaded loaded;
  loaded.image = image;
  loaded.page = page;
  int32_t format = 0, compression = 0, pages = 1;
  const FileDescriptor fd(file);
  if (fd.get() >= 0) {
    IG_info_get_FD(fd.get(), 0, page, &format, &compression, nullptr);
    IG_page_count_get_FD(fd.get(), 0, &pages);
  }
  loaded.format = format;
  loaded.compression = compression;
  loaded.pageCount = std::max(1, pages);
  return recordOf(file, loaded);
}

void fitIntoView(ImageSlot& slot, const LoadTarget& target, int method, TIMAGEINFO& info) {
  IG_display_fit_method(slot.image, target.window, method);
  IG_device_rect_get(slot.image, &slot.deviceRect);
  const QSize size(info.width, info.height);
  // Only fit-to-window computes a zoom from the picture and client sizes; any other method is
  // recorded as 100 percent.
  info.zoom = method == OV_FIT_TO_WINDOW ? fitZoomPercent(size, target.client) : 100.0;
  info.zoomWhole = static_cast<qint32>(std::lround(info.zoom));
}

void readResolution(OV_IMAGE image, int screenDpi, TIMAGEINFO& info) {
  int32_t dpiX = 0, dpiY = 0;
  _GetImageDPI(image, &dpiX, &dpiY, screenDpi);
  info.resolutionX = dpiX;
  info.resolutionY = dpiY;
  // Print size in inches; a resolution below 1 gives 0 instead of dividing by it. Example: 3000
  // pixels at 300 dpi print 10.0 inches wide.
  info.printWidth = dpiX >= 1 ? static_cast<double>(info.width) / dpiX : 0.0;
  info.printHeight = dpiY >= 1 ? static_cast<double>(info.height) / dpiY : 0.0;
}

bool SlotLoader::LoadImageIntoSlot(const LoadTarget& target, const QString& file,
                                   bool forceFirstPage) {
  // An unaccepted slot number or a running edit refuses the load before anything is freed or the
  // hourglass shows.
  if (!ImageSlots::isSlot(target.slot) || slots_.editing) return false;
  if (target.slot == 0) Undo_area_free();
  ui_.runQueue(100);
  ui_.setBusy(true);

  LoadProgress progress(ui_);
  const bool largeOnly = settings_.appMode.has(AppMode::kProgressOnlyForLargeFiles);
  // With the large-files mode bit set, progress appears only above the threshold: at the default
  // 5,000,000 bytes, a 4,000,000-byte file loads without it.
  if (!largeOnly || QFileInfo(file).size() > settings_.progressThresholdBytes) progress.attach();

  Loaded loaded;
  OV_ERRCOUNT errors = 0;
  {
    const FileDescriptor fd(file);
    const QByteArray name = QFile::encodeName(file);
    int32_t count = 1;
    OV_IMAGE_INFO first{};
    if (fd.get() < 0) {
      errors = IG_load_file(name.constData(), &loaded.image);  // records why it cannot open
    } else {
      IG_page_count_get_FD(fd.get(), 0, &count);
      IG_info_get_FD(fd.get(), 0, 1, &loaded.format, &loaded.compression, &first);
      loaded.pageCount = std::max(1, count);
      QElapsedTimer clock;
      // A multi-page file asks choosePage for the page; the chooser's check boxes can switch their
      // dialogs off in the settings, and the page is remembered only when it loaded.
      if (loaded.pageCount > 1) {
        PageRequest request;
        request.fileName = file;
        request.pageCount = loaded.pageCount;
        request.format = loaded.format;
        request.forceFirstPage = forceFirstPage;
        request.showPcdDialog = settings_.appMode.has(AppMode::kShowPcdSizeDialog);
        request.showMultiPageDialog = settings_.appMode.has(AppMode::kShowMultiPageDialog);
        request.lastMultiPageFile = slots_.lastMultiPageFile();
        request.currentPage = slots_.currentInfo.page;
        const PageDecision decision = choosePage(request, ui_);
        if (decision.hidePcdDialog) settings_.appMode.set(AppMode::kShowPcdSizeDialog, false);
        if (decision.hideMultiPageDialog)
          settings_.appMode.set(AppMode::kShowMultiPageDialog, false);
        loaded.page = decision.page;
        ui_.runQueue(1);
        clock.start();
        errors = IG_load_FD(fd.get(), 0, loaded.page, &loaded.image);
        if (errors <= 0) {
          slots_.rememberMultiPage(file, loaded.page);
          // The compression may differ from page to page.
          IG_info_get_FD(fd.get(), 0, loaded.page, nullptr, &loaded.compression, &first);
        }
      } else if (ahead_ && (loaded.image = ahead_->take(file, loaded.ms))) {
        errors = 0;
      } else {
        clock.start();
        errors = IG_load_file(name.constData(), &loaded.image);
      }
      if (clock.isValid()) loaded.ms = clock.elapsed();
    }
  }
  progress.detach();

  // A positive error count or no image means failure, and any partial image is deleted. The errors
  // go to a box, or, while boxes are off, the first reason goes to loadFailed.
  if (errors > 0 || !loaded.image) {
    if (loaded.image) IG_image_delete(loaded.image);
    ui_.setBusy(false);
    if (settings_.reportErrors) {
      ovplatform::ShowEngineErrors(IG_error_check());
    } else {
      const QStringList reasons = ovplatform::takeEngineErrors(IG_error_check());
      ui_.loadFailed(file, reasons.isEmpty() ? QString() : reasons.first());
    }
    return false;
  }

  const int slot = target.slot;
  ImageSlot& s = slots_[slot];
  TIMAGEINFO info = recordOf(file, loaded);
  slots_.dropImage(slot);  // the old picture goes before the new one is fitted
  if (settings_.displaySettingsOn)
    IG_display_contrast_set(loaded.image, settings_.contrast, settings_.brightness,
                            settings_.gamma);

  OV_BOOL transparent = 0;
  IG_display_transparent_get(loaded.image, nullptr, &transparent);
  info.transparent = transparent != 0;
  // The record keeps whether the picture is transparent, although display transparency is then
  // switched off for every slot but 0; slot 0 is repainted instead.
  if (slot != 0) {
    IG_display_transparent_set(loaded.image, nullptr, 0);
  } else {
    ui_.repaint(target.window);
    ui_.runQueue(10);
  }

  slots_.install(slot, loaded.image, info);
  if (slot == 0) slots_.dropShadow();
  int method = OV_FIT_TO_WINDOW;
  // In multi-view, a slot other than 0 is stretched and fitted to the window. Otherwise the main
  // view is reset and the fit rules pick the method from the picture and client sizes.
  if (slots_.multiView && slot != 0) {
    IG_display_stretch_set(s.image, 1);
  } else {
    ui_.resetMainView();
    method = chooseFitMethod(QSize(info.width, info.height), target.client, settings_.fit);
  }
  fitIntoView(s, target, method, info);
  info.loadTimeMs = loaded.ms;
  readResolution(s.image, ui_.screenDpi(), info);
  s.info = info;
  slots_.currentInfo = info;
  s.description = ui_.description(info.fileName);
  slots_.announceReplaced(slot);
  ui_.setBusy(false);
  ui_.runQueue(1);
  return true;
}

void SlotLoader::showSlide(const LoadTarget& target, const QString& file, OV_IMAGE image,
                           std::optional<int> method) {
  const int slot = target.slot;
  TIMAGEINFO info = recordOfFile(file, image);
  slots_.dropImage(slot);
  if (settings_.displaySettingsOn)
    IG_display_contrast_set(image, settings_.contrast, settings_.brightness, settings_.gamma);
  slots_.install(slot, image, info);
  if (slot == 0) slots_.dropShadow();
  ImageSlot& s = slots_[slot];
  if (method) {
    ui_.resetMainView();
    fitIntoView(s, target, *method, info);
  } else {
    IG_device_rect_get(image, &s.deviceRect);
    // Without a method, the zoom comes from where the show placed the picture: a device rectangle
    // 400 wide over an 800-pixel picture gives 50.0, and a width of 0 gives 100.
    info.zoom = info.width > 0 ? 100.0 * (s.deviceRect.right - s.deviceRect.left) / info.width : 100;
    info.zoomWhole = static_cast<qint32>(std::lround(info.zoom));
  }
  readResolution(image, ui_.screenDpi(), info);
  s.info = info;
  slots_.currentInfo = info;
  s.description = ui_.description(info.fileName);
  slots_.announceReplaced(slot);
}

bool mayReplacePicture(const ImageSlots& slots, const LoadSettings& settings, LoadUi& ui,
                       int slot) {
  if (slots.editing) return false;
  if (!settings.appMode.has(AppMode::kSavePromptOnModified) || !slots[slot].info.modified)
    return true;
  return ui.mayLoseChanges(slot);
}

bool SlotLoader::mayReplace(int slot) { return mayReplacePicture(slots_, settings_, ui_, slot); }

bool SlotLoader::OpenFileInView(const LoadTarget& target, const QString& file, bool fromThumbnails,
                                bool listShowsTrash) {
  // The trash check comes first, so a missing file in the trash gets its own message rather than
  // the size one.
  if (!ImageSlots::isSlot(target.slot) || !mayReplace(target.slot)) return false;
  const QFileInfo fi(file);
  if (!fi.exists() && listShowsTrash) {
    ui_.beep();
    ovplatform::ShowErrorText(QStringLiteral("Folders in the Recycle Bin cannot be opened."));
    return false;
  }
  if (!fi.isFile() || fi.size() <= 0) {
    ui_.beep();
    ovplatform::ShowErrorText(
        QStringLiteral("the file \"%1\" is not a valid file. Size = 0 bytes").arg(file));
    return false;
  }
  return LoadImageIntoSlot(target, file, fromThumbnails);
}

bool SlotLoader::CloseSlotWithPrompt(int slot) {
  if (!ImageSlots::isSlot(slot) || !mayReplace(slot)) return false;
  slots_.clearSlot(slot);
  return true;
}

// A negative slot starts at 0; slots cleared before a refusal stay cleared.
bool SlotLoader::CloseSlotsFrom(int slot) {
  for (int s = std::max(slot, 0); s < ImageSlots::kViewSlots; ++s)
    if (!CloseSlotWithPrompt(s)) return false;
  return true;
}

bool SlotLoader::mayCloseProgram() {
  for (int s = 0; s < ImageSlots::kViewSlots; ++s)
    if (!mayReplace(s)) return false;
  return true;
}

}  // namespace ovdocs
