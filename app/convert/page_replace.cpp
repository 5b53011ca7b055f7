/*
 * Detects files of several GIF, DCX or icon pages, asks before one is overwritten, and replaces it
 * without truncating it in place. The picture is written to a hidden file beside the real target,
 * the old file goes to the trash, and the new one is renamed in. SaveWithFormat calls these
 * functions in that order.
 */
#include "convert/page_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "ovengine/ovengine.h"
#include "platform/error_texts.h"
#include "platform/message_boxes.h"
#include "platform/trash.h"

namespace ovconvert {

int multiPageCount(const QString& file) {
  // A file that cannot be opened counts as 0 pages, like a new file.
  const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  int32_t format = 0, pages = 0;
  // Pages are counted only for the three formats; any other kind gives 0, whatever its page count.
  const bool paged = IG_info_get_FD(fd, 0, 1, &format, nullptr, nullptr) == 0 &&
                     (format == IG_FORMAT_GIF || format == IG_FORMAT_DCX ||
                      format == IG_FORMAT_ICO) &&
                     IG_page_count_get_FD(fd, 0, &pages) == 0;
  ::close(fd);
  IG_error_clear();  // a file of another kind is no error here
  return paged ? pages : 0;
}

bool mayReplacePages(const QString& file, int pages) {
  using Boxes = ovplatform::MessageBoxes;
  return ovplatform::ask(Boxes::Icon::kWarning, QString::fromLatin1(ovplatform::kErrorCaption),
                         QStringLiteral("The file \"%1\" contains %2 image page(s).\rSaving will "
                                        "replace all of them with the current image.\r\rDo you "
                                        "want to continue?")
                             .arg(QFileInfo(file).fileName())
                             .arg(pages),
                         Boxes::Buttons::kYesNo) == Boxes::Answer::kYes;
}

bool replaceThroughTrash(OV_IMAGE image, const QString& file, int format) {
  const QFileInfo info(file);
  // A link is followed, so the new file replaces the link's target and the link itself stays.
  const QString real = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
  // The temporary name ".<name>.<8 hex digits>.part" sits in the target's own folder, so the
  // rename stays within one file system.
  const QString temp = QFileInfo(real).dir().filePath(
      QStringLiteral(".%1.%2.part")
          .arg(QFileInfo(real).fileName())
          .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
  const QByteArray tempName = QFile::encodeName(temp);
  OV_SAVE_OPTIONS options{};
  options.keep_existing = 1;  // never over another file that happens to have the name
  if (OV_save_file_with(image, tempName.constData(), format, &options) > 0) return false;
  // The new file takes the old one's permissions before it takes the old one's name.
  QFile::setPermissions(temp, QFile::permissions(real));
  // When there is no trash the user's Yes still stands: the rename replaces the old file.
  ovplatform::moveToTrash(real);
  // If the rename fails, the error goes on the engine's list with errno so that writeFile shows
  // it, and the temporary file is removed.
  if (::rename(tempName.constData(), QFile::encodeName(real).constData()) != 0) {
    IG_error_set("save", __LINE__, IGE_FILE_WRITE_ERROR, errno, 0);
    ::unlink(tempName.constData());
    return false;
  }
  return true;
}

}  // namespace ovconvert
