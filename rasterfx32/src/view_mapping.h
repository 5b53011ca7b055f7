// Window and image pixel coordinates of an image's display, converted by the engine. A point
// the engine cannot convert (an invalid image) comes back unchanged.
#pragma once

#include "ovengine/ovengine.h"

namespace rfx {

OV_POINT windowToImage(OV_IMAGE image, OV_HWND window, OV_POINT point);
OV_POINT imageToWindow(OV_IMAGE image, OV_HWND window, OV_POINT point);
// The window pixels that show the image pixels of `rect` (inclusive), as a window rectangle
// whose right and bottom are exclusive.
OV_RECT imageRectToWindow(OV_IMAGE image, OV_HWND window, const OV_RECT& rect);

}  // namespace rfx
