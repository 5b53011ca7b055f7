// The mouse pointers of the brush modes: the air brush and the eye dropper are drawn here,
// the others are the desktop's own.
#pragma once

#include <QCursor>

namespace ovtools {

enum class ToolCursor { kAirBrush, kEyeDropper, kCross, kNone };

QCursor toolCursor(ToolCursor which);

}  // namespace ovtools
