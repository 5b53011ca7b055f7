// The dialogs of the edit commands as the commands see them: each gathers its values and
// hands them back, or nothing when it was cancelled. The program shows real dialogs; tests
// answer from a script.
#pragma once

#include <optional>

#include <QSize>

#include "edit/crop_units.h"
#include "edit/edit_choices.h"
#include "ovengine/ov_types.h"

namespace ovedit {

class EditDialogs {
 public:
  virtual ~EditDialogs() = default;
  // The reduction to `bits` (1, 4 or 8).
  virtual std::optional<ReduceChoice> reduceColor(int bits) = 0;
  // "Brightness Contrast" or "Gamma", previewed on a reduced copy of `image`.
  virtual std::optional<ToneChoice> tone(bool gammaPage, OV_IMAGE image) = 0;
  // The factor of "Smooth Image" or "Sharpen Image".
  virtual std::optional<int> factor(bool sharpen) = 0;
  virtual std::optional<PixelFixChoice> pixelFix() = 0;
  virtual std::optional<NoiseChoice> noise() = 0;
  // One page of the effects dialog, previewed on a reduced copy of `image` (`selection`, in
  // the picture's pixels, confines the preview as it will the effect).
  virtual std::optional<EffectChoice> effect(EffectPage page, OV_IMAGE image,
                                             const OV_RECT* selection) = 0;
  // The crop window on `image` (`size` pixels at `dpiX` x `dpiY`); nothing when it was closed
  // without "Crop To Selection".
  virtual std::optional<CropResult> crop(OV_IMAGE image, QSize size, int dpiX, int dpiY) {
    (void)image, (void)size, (void)dpiX, (void)dpiY;
    return std::nullopt;
  }
};

}  // namespace ovedit
