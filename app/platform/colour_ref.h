// Stored colours are 0x00BBGGRR; 0xFF0000nn names a system colour, taken from the
// application's palette.
#pragma once

#include <QColor>

namespace ovplatform {

inline constexpr quint32 kSystemColourFlag = 0xFF000000;
inline constexpr quint32 kDesktopColour = 0xFF000001;  // the desktop: the palette's Window

QColor colourFromColorRef(quint32 ref);
quint32 colorRefFromColour(const QColor& colour);

}  // namespace ovplatform
