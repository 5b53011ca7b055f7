#include "convert/tiff_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "ovengine/ovengine.h"
#include "platform/trash.h"

namespace ovconvert {

TiffFile readTiffFile(const QString& file) {
  TiffFile out;
  const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  int32_t format = 0, compression = 0, pages = 0;
  if (IG_info_get_FD(fd, 0, 1, &format, &compression, nullptr) == 0 && format == IG_FORMAT_TIF &&
      IG_page_count_get_FD(fd, 0, &pages) == 0) {
    out.pages = pages;
    out.compression = compression;
  }
  ::close(fd);
  IG_error_clear();  // a file that is no TIFF is no error here
  return out;
}

namespace {

// A failure of the file itself, with the system's reason, on the engine's list like the
// engine's own.
bool fileFailed(int code, int line) {
  IG_error_set("save", line, code, errno, 0);
  return false;
}

}  // namespace

bool writeTiffPage(OV_IMAGE image, const QString& target, int saveCode, bool append, int page) {
  const QFileInfo info(target);
  // A link keeps being a link: its target gets the new file.
  const QString real = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
  const bool exists = QFileInfo::exists(real);
  // The new file takes the old one's place by a rename, which a read-only file would not stop.
  if (exists && ::access(QFile::encodeName(real).constData(), W_OK) != 0)
    return fileFailed(IGE_FILE_READ_ONLY, __LINE__);
  QTemporaryFile temp(QFileInfo(real).dir().filePath(
      QStringLiteral(".%1.XXXXXX.part").arg(QFileInfo(real).fileName())));
  if (!temp.open())
    return fileFailed(errno == EACCES || errno == EROFS ? IGE_FILE_READ_ONLY : IGE_CANNOT_OPEN_FILE,
                      __LINE__);
  // The file keeps its permissions; a new one gets the usual ones.
  temp.setPermissions(exists ? QFile::permissions(real)
                             : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                   QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
  if (append && exists) {
    QFile old(real);
    if (!old.open(QIODevice::ReadOnly)) return fileFailed(IGE_FILE_READ_ERROR, __LINE__);
    while (!old.atEnd()) {
      const QByteArray chunk = old.read(1 << 20);
      if (chunk.isEmpty()) return fileFailed(IGE_FILE_READ_ERROR, __LINE__);
      if (temp.write(chunk) != chunk.size()) return fileFailed(IGE_FILE_WRITE_ERROR, __LINE__);
    }
    if (!temp.flush()) return fileFailed(IGE_FILE_WRITE_ERROR, __LINE__);
  }
  const int fd = temp.handle();
  if (IG_save_FD(image, fd, append ? page : 1, 0, saveCode) > 0) return false;
  if (::fsync(fd) != 0) return fileFailed(IGE_FILE_WRITE_ERROR, __LINE__);
  temp.close();
  if (exists && !append) ovplatform::moveToTrash(real);  // the new file is complete: the old may go
  if (::rename(QFile::encodeName(temp.fileName()).constData(),
               QFile::encodeName(real).constData()) != 0)
    return fileFailed(IGE_FILE_WRITE_ERROR, __LINE__);
  temp.setAutoRemove(false);
  return true;
}

}  // namespace ovconvert
