#include "platform/colour_ref.h"

#include <QApplication>
#include <QPalette>

namespace ovplatform {
namespace {

// The system colour numbers the program stores, and their palette roles.
QPalette::ColorRole systemRole(quint32 index) {
  switch (index) {
    case 5:
      return QPalette::Base;  // window background
    case 8:
      return QPalette::WindowText;  // window text
    case 13:
      return QPalette::Highlight;
    case 14:
      return QPalette::HighlightedText;
    case 15:
      return QPalette::Button;  // button face
    case 18:
      return QPalette::ButtonText;
    default:
      return QPalette::Window;  // 1, the desktop, and every other number
  }
}

}  // namespace

QColor colourFromColorRef(quint32 ref) {
  if ((ref & kSystemColourFlag) == kSystemColourFlag)
    return QApplication::palette().color(QPalette::Active, systemRole(ref & 0xFF));
  return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

quint32 colorRefFromColour(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return static_cast<quint32>(rgb.red()) | static_cast<quint32>(rgb.green()) << 8 |
         static_cast<quint32>(rgb.blue()) << 16;
}

}  // namespace ovplatform
