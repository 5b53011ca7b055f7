/*
 * Maps a mode number to what the rest of the program shows or allows for it: a status name, and
 * whether the view's pop-up menu may open.
 */
#include "tools/mouse_mode.h"

namespace ovtools {

// Both clone modes share one name. Modes with no case here, such as renaming, defining a
// selection, adding text, colour replace and red eye, give an empty string.
QString modeName(int mode) {
  switch (mode) {
    case kModeNormal:
      return QStringLiteral("Normal");
    case kModeAirBrush:
      return QStringLiteral("Air Brush");
    case kModeZoom:
      return QStringLiteral("Zooming");
    case kModeSelectColour:
      return QStringLiteral("Select Color");
    case kModeNativeTwain:
      return QStringLiteral("Native Twain");
    case kModeBufferedTwain:
      return QStringLiteral("Buffered Memory");
    case kModeSlideShow:
      return QStringLiteral("Slide Show");
    case kModeRectZoom:
      return QStringLiteral("Rect Zoom");
    case kModeTransparentColour:
      return QStringLiteral("Transparent Color");
    case kModeCloneNoOffset:
    case kModeClone:
      return QStringLiteral("Clone Image");
    default:
      return {};
  }
}

// Only the seven modes listed refuse the menu; any other number, including one outside the enum,
// allows it.
bool viewerMenuAllowed(int mode) {
  switch (mode) {
    case kModeZoom:
    case kModeSelectColour:
    case kModeSlideShow:
    case kModeCloneNoOffset:
    case kModeClone:
    case kModeColourReplace:
    case kModeRedEye:
      return false;
    default:
      return true;
  }
}

}  // namespace ovtools
