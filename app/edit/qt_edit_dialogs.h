// The edit commands' dialogs shown for real, modal over the main window.
#pragma once

#include "edit/edit_dialogs.h"

class QWidget;

namespace ovsettings {
class RegStore;
}

namespace ovedit {

class QtEditDialogs : public EditDialogs {
 public:
  // The dialogs that remember where they were keep it in `store`.
  QtEditDialogs(ovsettings::RegStore& store, QWidget* window) : store_(store), window_(window) {}

  std::optional<ReduceChoice> reduceColor(int bits) override;
  std::optional<ToneChoice> tone(bool gammaPage, OV_IMAGE image) override;
  std::optional<int> factor(bool sharpen) override;
  std::optional<PixelFixChoice> pixelFix() override;
  std::optional<NoiseChoice> noise() override;
  std::optional<EffectChoice> effect(EffectPage page, OV_IMAGE image,
                                     const OV_RECT* selection) override;
  // The crop window takes the main window's place while it is open.
  std::optional<CropResult> crop(OV_IMAGE image, QSize size, int dpiX, int dpiY) override;

 private:
  ovsettings::RegStore& store_;
  QWidget* window_;
};

}  // namespace ovedit
