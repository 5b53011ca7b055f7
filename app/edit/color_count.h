// "Color Count...": how many different colours a picture's pixels use.
#pragma once

#include <QString>

#include "ovengine/ov_types.h"

namespace ovedit {

// The colours the pixels use: 24-bit pixels by their value, palette pixels by the colour of
// their entry (two entries of one colour count once). 0 for other depths or no image.
qint64 CountColors(OV_IMAGE image);

// "The image \"<name>\" has <count> unique colors." with the bare file name and the count
// grouped in thousands ("70,000").
QString colorCountMessage(const QString& file, qint64 count);

}  // namespace ovedit
