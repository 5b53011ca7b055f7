// The engine's rubber band from a press on the view to the release: the band's rectangle in
// window pixels (right and bottom exclusive), or nothing when the drag ended otherwise.
#pragma once

#include <QPoint>
#include <optional>

#include "ovengine/ov_host.h"
#include "ovengine/ov_types.h"

namespace ovtools {

std::optional<OV_RECT> trackRubberBand(OV_IMAGE image, OV_HWND window, QPoint press);

}  // namespace ovtools
