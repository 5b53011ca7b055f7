#include "convert/image_saver.h"

#include <QFile>
#include <QFileInfo>

#include "convert/save_formats.h"
#include "documents/image_slots.h"
#include "ovengine/ovengine.h"
#include "platform/error_texts.h"
#include "platform/message_boxes.h"

namespace ovconvert {

bool ImageSaver::SaveWithFormat(const QString& file, int slot, int format) {
  if (!ovdocs::ImageSlots::isSlot(slot)) return false;
  if (busy_) busy_(true);
  const QByteArray name = QFile::encodeName(file);
  const OV_ERRCOUNT errors = IG_save_file(slots_[slot].image, name.constData(), format);
  if (busy_) busy_(false);
  if (errors > 0) {
    ovplatform::ShowEngineErrors(1);
    IG_error_clear();
    return false;
  }
  if (saved_) saved_(file);
  return true;
}

bool ImageSaver::SaveImage(const QString& file, int slot) {
  if (!ovdocs::ImageSlots::isSlot(slot) || file.isEmpty()) return false;
  ovdocs::TIMAGEINFO& info = slots_[slot].info;
  const SaveFormat* format = saveFormat(info.saveFormatIndex);
  if (!format) {
    ovplatform::ShowErrorText(
        QStringLiteral("%1 is a %2 file.\rThe image cannot be saved in this format.")
            .arg(QFileInfo(file).fileName(), info.formatName));
    return false;
  }
  if (format->route != SaveRoute::kPlain) return false;
  if (!SaveWithFormat(file, slot, format->engineFormat)) return false;
  const QFileInfo written(file);
  info.modified = false;
  info.fileSize = written.size();
  info.fileDate = written.lastModified();
  if (slot == slots_.activeSlot) slots_.currentInfo = info;
  return true;
}

}  // namespace ovconvert
