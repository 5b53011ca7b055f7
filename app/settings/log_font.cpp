/*
 * Converts LogFont's fixed face-name array to and from QString as UTF-8.
 */
#include "settings/log_font.h"

#include <cstring>

namespace ovsettings {

QString LogFont::faceNameText() const {
  return QString::fromUtf8(faceName, strnlen(faceName, kFaceSize));
}

bool LogFont::setFaceName(const QString& name) {
  const QByteArray utf8 = name.toUtf8();
  // 32 bytes or more is refused so that at least one NUL always remains; a 31-byte name fits.
  if (utf8.size() >= kFaceSize) return false;
  std::memset(faceName, 0, sizeof faceName);
  std::memcpy(faceName, utf8.constData(), static_cast<size_t>(utf8.size()));
  return true;
}

}  // namespace ovsettings
