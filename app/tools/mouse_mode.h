// The program-wide mouse tool mode: which tool the image display window's mouse serves. The
// numbers are those the settings and status bar know; the behaviour of each mode lives in its
// MouseTool.
#pragma once

#include <QString>

namespace ovtools {

enum MouseMode : int {
  kModeNormal = 0,
  kModeAirBrush = 1,
  kModeZoom = 2,
  kModeSelectColour = 3,
  kModeNativeTwain = 4,
  kModeBufferedTwain = 5,
  kModeSlideShow = 6,
  kModeRectZoom = 7,
  kModeRenaming = 8,
  kModeDefineSelection = 10,
  kModeTransparentColour = 11,
  kModeAddText = 12,
  kModeCloneNoOffset = 13,
  kModeClone = 14,
  kModeColourReplace = 20,
  kModeRedEye = 25,
};

// The name status panel 2 shows; empty for modes without one.
QString modeName(int mode);

// Whether the view's pop-up menu opens in `mode`.
bool viewerMenuAllowed(int mode);

}  // namespace ovtools
