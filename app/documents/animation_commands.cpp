/*
 * Enabling rules and unit conversions for the GIF animation commands. The engine keeps frame
 * delays in hundredths of a second, and these functions turn them into milliseconds and back.
 */
#include "documents/animation_commands.h"

#include <algorithm>

#include "ovengine/ovengine.h"

namespace ovdocs {

bool canPlayGifAnimation(OV_IMAGE image, const TIMAGEINFO& info) {
  return image != 0 && info.saveFormatIndex == kGifSaveFormatIndex && info.pageCount > 1;
}

bool canSetAnimationDelay(bool mainViewActive, OV_IMAGE image) {
  return mainViewActive && image != 0;
}

QSize gifWindowClientSize(const QSize& picture, int toolbarHeight) {
  return {std::max(picture.width(), kGifWindowMinWidth), picture.height() + toolbarHeight};
}

int animationDelayMs(OV_IMAGE image) {
  int32_t delay = 0;
  // An engine value of 7 reads as 70 ms, and a negative value is clamped to 0.
  if (!image || IG_display_animation_delay_get(image, &delay) != 0) return kDefaultFrameDelayMs;
  // Hostile files may carry huge delays; the dialog's box holds an int.
  return int(std::clamp<qint64>(qint64(delay) * 10, 0, kMaxFrameDelayMs));
}

bool setAnimationDelayMs(OV_IMAGE image, int ms) {
  // Integer division drops the remainder, so 125 ms is stored as 12 and reads back as 120 ms.
  return image && IG_display_animation_delay_set(image, ms / 10) == 0;
}

}  // namespace ovdocs
