/*
 * PreviewCopy duplicates the source once and shrinks it to the panel. EffectPreview runs the
 * effect on a new duplicate of that fitted copy for each preview. TonePreview sets the screen-only
 * tone on the fitted copy itself. Each engine failure clears the engine error and leaves the copy
 * empty or the preview unmade.
 */
#include "edit/preview_copy.h"

#include <algorithm>
#include <cmath>

#include "edit/edit_operations.h"
#include "ovengine/ovengine.h"

namespace ovedit {
namespace {

// Takes a reference so the handle is zeroed as well as freed, which makes a second call do
// nothing.
void deleteImage(OV_IMAGE& image) {
  if (image) IG_image_delete(image);
  image = 0;
}

}  // namespace

PreviewCopy::PreviewCopy(OV_IMAGE source, QSize panel) {
  int32_t width = 0, height = 0;
  if (!IG_image_is_valid(source) || IG_image_dimensions_get(source, &width, &height, nullptr) != 0 ||
      width <= 0 || height <= 0)
    return;
  OV_IMAGE copy = 0;
  // A positive engine return or a null handle counts as failure.
  if (IG_image_duplicate(source, &copy) > 0 || !copy) {
    if (copy) IG_image_delete(copy);
    IG_error_clear();
    return;
  }
  // The box is one pixel short of the panel on each axis and never below 1 by 1; the engine then
  // adjusts it to the image's proportions.
  OV_RECT box{0, 0, std::max(1, panel.width() - 1), std::max(1, panel.height() - 1)};
  IG_display_adjust_aspect(copy, &box, 1);
  const int w = std::max(1, box.right - box.left), h = std::max(1, box.bottom - box.top);
  // The copy is resized only when the fitted size differs from the source size.
  if ((w != width || h != height) && IG_IP_resize(copy, w, h, 2) > 0) {
    IG_image_delete(copy);
    IG_error_clear();
    return;
  }
  fitted_ = copy;
  // For example, a 1000-pixel-wide source fitted to 250 pixels gives a scale of 0.25.
  scale_ = static_cast<double>(w) / width;
}

PreviewCopy::~PreviewCopy() { deleteImage(fitted_); }

QImage PreviewCopy::render(OV_IMAGE image) {
  int32_t width = 0, height = 0;
  if (!IG_image_is_valid(image) || IG_image_dimensions_get(image, &width, &height, nullptr) != 0)
    return {};
  QImage out(width, height, QImage::Format_RGB32);
  const OV_RECT all{0, 0, width, height};
  // The device rectangle covers the whole image, so the render fills every pixel of `out`.
  IG_device_rect_set(image, &all);
  OV_display_render(image, &all, reinterpret_cast<uint32_t*>(out.bits()),
                    static_cast<int32_t>(out.bytesPerLine()));
  return out;
}

EffectPreview::EffectPreview(OV_IMAGE source, QSize panel, const OV_RECT* selection)
    : copy_(source, panel) {
  if (!selection || !copy_.valid()) return;
  const double s = copy_.scale();
  // Each edge is scaled and rounded to the nearest pixel; at scale 0.25, a selection from 100 to
  // 302 becomes 25 to 76.
  const auto at = [s](int v) { return static_cast<int>(std::lround(v * s)); };
  selection_ = OV_RECT{at(selection->left), at(selection->top), at(selection->right),
                       at(selection->bottom)};
}

EffectPreview::~EffectPreview() { deleteImage(shown_); }

bool EffectPreview::preview(const EffectChoice& choice) {
  if (!copy_.valid()) return false;
  // The old preview is freed first, so after a failure shown() falls back to the fitted picture.
  deleteImage(shown_);
  OV_IMAGE fresh = 0;
  if (IG_image_duplicate(copy_.fitted(), &fresh) > 0 || !fresh) {
    IG_error_clear();
    return false;
  }
  // The scale goes with the effect so that its sizes match the reduced picture.
  if (applyEffect(choice, fresh, selection_ ? &*selection_ : nullptr, copy_.scale()) > 0) {
    IG_image_delete(fresh);
    IG_error_clear();
    return false;
  }
  shown_ = fresh;
  return true;
}

void EffectPreview::reset() { deleteImage(shown_); }

void TonePreview::show(const ToneChoice& tone) {
  if (copy_.valid()) IG_display_contrast_set(copy_.fitted(), tone.contrast, tone.brightness, tone.gamma);
}

}  // namespace ovedit
