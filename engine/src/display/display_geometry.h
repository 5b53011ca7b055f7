// Where an image is drawn in its window: the device rectangle, the part of the image shown in
// it, and the linear mapping between window and image pixels that both define. Zoom, fit and
// scrolling all come down to choosing the device rectangle.
#pragma once

#include "core/image_table.h"
#include "ovengine/ov_types.h"

namespace ov {

// Both rectangles right and bottom exclusive.
struct DisplayGeometry {
  OV_RECT device;  // window pixels
  OV_RECT image;   // image pixels
};

// The stored device rectangle, or (0, 0, width, height) when none was set.
OV_RECT deviceRect(const ImageRecord& rec);
// The device rectangle and the image rectangle (the whole image when none is set).
DisplayGeometry displayGeometry(const ImageRecord& rec);

// Convert points in place. A coordinate maps linearly between the two rectangles, rounded
// toward minus infinity, so the window pixel that shows an image pixel and the image pixel
// under a window pixel agree. A device rectangle of zero width (or height) shows nothing:
// every window coordinate then maps to the image's left (top) edge and every image
// coordinate to the device's left (top) edge.
void deviceToImage(const DisplayGeometry& geometry, OV_POINT* points, int count);
void imageToDevice(const DisplayGeometry& geometry, OV_POINT* points, int count);

}  // namespace ov
