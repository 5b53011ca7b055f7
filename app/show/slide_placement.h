// Where a slide that comes with a transition goes in its window: scaled down (never up) to fit
// the client area less 2 pixels a side, and centred. (A plain slide is placed by the window's
// fit rule, through the engine.)
#pragma once

#include <QSize>

#include "ovengine/ov_types.h"

namespace ovshow {

// The device rectangle (right and bottom exclusive) of a picture of `image` size in a client
// area of `client` size.
OV_RECT wipeTargetRect(QSize image, QSize client);

}  // namespace ovshow
