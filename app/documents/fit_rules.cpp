/*
 * Pure size arithmetic for fitting and zooming, with no view state.
 */
#include "documents/fit_rules.h"

#include <algorithm>
#include <cmath>

namespace ovdocs {
namespace {

// For example, 100 gives a step of 10, 14 gives 1, and 3 rounds to 0 and is raised to 1.
int zoomStep(int percent) { return std::max(1, static_cast<int>(std::lround(percent * 0.1))); }

}  // namespace

int chooseFitMethod(QSize image, QSize client, FitSettings settings) {
  const bool fits = image.width() <= client.width() && image.height() <= client.height();
  // An image that already fits is stretched only with fitAll; a larger one is shrunk when either
  // setting asks for it.
  if (fits) return settings.fitAll ? OV_FIT_TO_WINDOW : OV_FIT_ACTUAL_SIZE;
  return settings.fitAll || settings.shrinkLarge ? OV_FIT_TO_WINDOW : OV_FIT_ACTUAL_SIZE;
}

double fitZoomPercent(QSize image, QSize client) {
  if (image.width() <= 0 || image.height() <= 0) return 100.0;
  double scale = static_cast<double>(client.width()) / image.width();
  // An 800x600 image in 400x400 gets width scale 0.5, height 300, which fits, so 50%. In 400x200
  // the height 300 overflows, so 200/600 gives about 33.3%.
  if (std::lround(image.height() * scale) > client.height())
    scale = static_cast<double>(client.height()) / image.height();
  return scale * 100.0;
}

int zoomStepIn(int percent) { return percent + zoomStep(percent); }

// The smallest zoom is 1 %.
int zoomStepOut(int percent) { return std::max(1, percent - zoomStep(percent)); }

}  // namespace ovdocs
