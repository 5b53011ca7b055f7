/*
 * Each method builds its dialog on the stack and runs it modally. It returns the chosen values
 * only when the dialog was accepted, and nothing otherwise. Dialogs that remember their position
 * share `store_`. The crop form is the exception: it always returns its result.
 */
#include "edit/qt_edit_dialogs.h"

#include "edit/crop_form.h"
#include "edit/effects_dialog.h"
#include "edit/factor_dialog.h"
#include "edit/noise_dialog.h"
#include "edit/pixel_fix_dialog.h"
#include "edit/reduce_color_dialog.h"
#include "edit/tone_dialog.h"

namespace ovedit {

std::optional<ReduceChoice> QtEditDialogs::reduceColor(int bits) {
  ReduceColorDialog dialog(bits, window_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.model().choice();
}

std::optional<ToneChoice> QtEditDialogs::tone(bool gammaPage, OV_IMAGE image) {
  ToneDialog dialog(gammaPage, image, &store_, window_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.values();
}

std::optional<int> QtEditDialogs::factor(bool sharpen) {
  FactorDialog dialog(sharpen, &store_, window_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.model().factor;
}

std::optional<PixelFixChoice> QtEditDialogs::pixelFix() {
  PixelFixDialog dialog(&store_, window_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.model().choice;
}

std::optional<NoiseChoice> QtEditDialogs::noise() {
  NoiseDialog dialog(&store_, window_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.model().choice;
}

std::optional<EffectChoice> QtEditDialogs::effect(EffectPage page, OV_IMAGE image,
                                                  const OV_RECT* selection) {
  EffectsDialog dialog(page, image, selection, window_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.model().choice();
}

std::optional<CropResult> QtEditDialogs::crop(OV_IMAGE image, QSize size, int dpiX, int dpiY) {
  // The crop form starts from the main window's geometry. After the form closes, the main window
  // takes the form's final geometry and is shown again.
  TCropForm form(image, size, dpiX, dpiY, window_->geometry(), store_, window_);
  window_->hide();
  form.exec();
  window_->setGeometry(form.finalGeometry());
  window_->show();
  return form.result();
}

}  // namespace ovedit
