// The dialogs' previews work on a copy of the picture reduced to their panel, never on the
// picture itself: the tone dialog shows it through the screen-only tone, the effects dialog
// applies the effect to a fresh copy of it.
#pragma once

#include <QImage>
#include <QSize>
#include <optional>

#include "edit/edit_choices.h"
#include "ovengine/ov_types.h"

namespace ovedit {

class PreviewCopy {
 public:
  // `source` fitted into `panel` less one pixel, keeping its proportions. Empty when the
  // source is not an image or cannot be copied.
  PreviewCopy(OV_IMAGE source, QSize panel);
  ~PreviewCopy();
  PreviewCopy(const PreviewCopy&) = delete;
  PreviewCopy& operator=(const PreviewCopy&) = delete;

  bool valid() const { return fitted_ != 0; }
  OV_IMAGE fitted() const { return fitted_; }
  // The fitted width over the source's.
  double scale() const { return scale_; }
  // The fitted picture as drawn on screen, with its screen-only tone.
  static QImage render(OV_IMAGE image);

 private:
  OV_IMAGE fitted_ = 0;
  double scale_ = 1.0;
};

// "Preview" and "Reset" of the effects dialog: the effect applied to a fresh copy of the
// fitted picture, the selection and the twist size scaled to it.
class EffectPreview {
 public:
  EffectPreview(OV_IMAGE source, QSize panel, const OV_RECT* selection);
  ~EffectPreview();
  EffectPreview(const EffectPreview&) = delete;
  EffectPreview& operator=(const EffectPreview&) = delete;

  bool valid() const { return copy_.valid(); }
  // What the panel shows: the fitted picture, or the last preview.
  OV_IMAGE shown() const { return shown_ ? shown_ : copy_.fitted(); }
  double scale() const { return copy_.scale(); }
  const std::optional<OV_RECT>& selection() const { return selection_; }
  // False when the engine refused; the panel then shows the fitted picture.
  bool preview(const EffectChoice& choice);
  void reset();

 private:
  PreviewCopy copy_;
  std::optional<OV_RECT> selection_;  // scaled to the fitted picture
  OV_IMAGE shown_ = 0;
};

// The tone dialog's preview: the fitted copy showing the values on screen only.
class TonePreview {
 public:
  TonePreview(OV_IMAGE source, QSize panel) : copy_(source, panel) {}
  bool valid() const { return copy_.valid(); }
  OV_IMAGE shown() const { return copy_.fitted(); }
  void show(const ToneChoice& tone);

 private:
  PreviewCopy copy_;
};

}  // namespace ovedit
