// Fit to the view or actual size, and the zoom percentage of a fitted image.
#pragma once

#include <QSize>

#include "ovengine/ov_display.h"

namespace ovdocs {

struct FitSettings {
  bool shrinkLarge = true;  // "Fit1"
  bool fitAll = false;      // "FitAllImages"
};

// OV_FIT_TO_WINDOW or OV_FIT_ACTUAL_SIZE for an image in a view of `client` size.
int chooseFitMethod(QSize image, QSize client, FitSettings settings);

// The zoom percentage of an image fitted into `client`: the widths' scale unless the height
// then overflows (rounded), else the heights'.
double fitZoomPercent(QSize image, QSize client);

// One step of the zoom tool: a tenth of the value, rounded, at least 1.
int zoomStepIn(int percent);
int zoomStepOut(int percent);

}  // namespace ovdocs
