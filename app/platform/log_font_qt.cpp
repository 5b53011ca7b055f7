#include "platform/log_font_qt.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ovplatform {

QFont fontFromLogFont(const ovsettings::LogFont& logFont) {
  QFont font;
  if (!logFont.faceNameText().isEmpty()) font.setFamilies({logFont.faceNameText()});
  // A positive height is the cell height; close enough to the character height here.
  if (logFont.height != 0) font.setPixelSize(std::abs(logFont.height));
  if (logFont.weight > 0)
    font.setWeight(static_cast<QFont::Weight>(std::clamp<qint32>(logFont.weight, 1, 1000)));
  font.setItalic(logFont.italic != 0);
  font.setUnderline(logFont.underline != 0);
  font.setStrikeOut(logFont.strikeOut != 0);
  return font;
}

ovsettings::LogFont logFontFromFont(const QFont& font, int dpi) {
  ovsettings::LogFont logFont;
  logFont.height = font.pixelSize() > 0
                       ? -font.pixelSize()
                       : -static_cast<qint32>(std::lround(font.pointSizeF() * dpi / 72.0));
  logFont.weight = font.weight();
  logFont.italic = font.italic() ? 1 : 0;
  logFont.underline = font.underline() ? 1 : 0;
  logFont.strikeOut = font.strikeOut() ? 1 : 0;
  // A name too long to store loses characters from its end until it fits.
  QString face = font.families().value(0, font.family());
  while (!logFont.setFaceName(face)) face.chop(1);
  return logFont;
}

}  // namespace ovplatform
