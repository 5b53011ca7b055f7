#include "documents/load_ahead.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include "ovengine/ovengine.h"

namespace ovdocs {
namespace {

QDateTime modifiedOf(const QFileInfo& info) {
  return info.fileTime(QFileDevice::FileModificationTime);
}

}  // namespace

LoadAhead::~LoadAhead() {
  finish();
  if (image_) IG_image_delete(image_);
}

void LoadAhead::start(const QString& file) {
  if (thread_.joinable()) return;
  const QFileInfo info(file);
  file_ = info.absoluteFilePath();
  size_ = info.size();
  modified_ = modifiedOf(info);
  thread_ = std::thread([this, name = QFile::encodeName(file_)] {
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    int32_t pages = 0;
    const bool single = IG_page_count_get_FD(fd, 0, &pages) == 0 && pages == 1;
    ::close(fd);
    if (!single) return;
    QElapsedTimer clock;
    clock.start();
    OV_IMAGE image = 0;
    if (IG_load_file(name.constData(), &image) > 0) {
      if (image) IG_image_delete(image);
      return;
    }
    ms_ = clock.elapsed();
    image_ = image;
  });
}

void LoadAhead::finish() {
  if (thread_.joinable()) thread_.join();
}

OV_IMAGE LoadAhead::take(const QString& file, qint64& loadMs) {
  if (file_.isEmpty()) return 0;
  const QFileInfo info(file);
  if (info.absoluteFilePath() != file_) return 0;
  finish();
  const OV_IMAGE image = std::exchange(image_, 0);
  file_.clear();
  if (image && (info.size() != size_ || modifiedOf(info) != modified_)) {
    IG_image_delete(image);  // changed since: load it again
    return 0;
  }
  loadMs = ms_;
  return image;
}

}  // namespace ovdocs
