// Stored logical fonts and Qt fonts: the height is the character height in pixels (negative),
// taken from the point size at `dpi` when the font has no pixel size; weights 100-900 are the
// same on both sides; the face name is cut off when it needs more than 31 bytes.
#pragma once

#include <QFont>

#include "settings/log_font.h"

namespace ovplatform {

QFont fontFromLogFont(const ovsettings::LogFont& logFont);
ovsettings::LogFont logFontFromFont(const QFont& font, int dpi = 96);

}  // namespace ovplatform
