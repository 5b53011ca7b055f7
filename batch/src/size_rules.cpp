/*
 * Computes the geometry and save settings for the batch steps, as pure functions of the options
 * and the picture's size or format. cropDecision chooses whether a picture is cropped at all, and
 * cropRect gives the inclusive rectangle to keep. resizedSize and canvasPlacement size the picture
 * and centre it. saveCode chooses the engine format code and quality, and savePromotions lists the
 * colour-depth promotions that code needs before saving.
 */
#include "batch/size_rules.h"

#include <algorithm>
#include <cmath>

#include "batch/choice_rules.h"
#include "batch/target_formats.h"

namespace ovbatch {
namespace {

// Rounds to the nearest integer, but never below 1, so no computed dimension is zero.
int rounded(double value) { return std::max(1, static_cast<int>(std::lround(value))); }

}  // namespace

CropDecision cropDecision(const CropOptions& crop, Size image) {
  switch (crop.cropIf) {
    case CropIf::kMinimum:
      if (image.width < crop.expectedWidth || image.height < crop.expectedHeight)
        return CropDecision::kTooSmall;
      break;
    case CropIf::kMaximum:
      if (image.width > crop.expectedWidth || image.height > crop.expectedHeight)
        return CropDecision::kTooLarge;
      break;
    // kAll crops every picture, whatever its size.
    case CropIf::kAll: break;
  }
  return CropDecision::kCrop;
}

OV_RECT cropRect(const CropOptions& crop, Size image) {
  if (crop.mode == CropMode::kSpecifiedDimensions)
    return {crop.left, crop.top, image.width - crop.width - 1, image.height - crop.height - 1};
  int left = crop.left, top = crop.top;
  if (crop.center) {
    left = (image.width - crop.width) / 2;
    top = (image.height - crop.height) / 2;
  }
  return {left, top, left + crop.width - 1, top + crop.height - 1};
}

std::optional<Size> resizedSize(const ResizeOptions& r, Size image) {
  // Each dimension is at least 1, so the ratios below never divide by zero.
  const double w = std::max(image.width, 1), h = std::max(image.height, 1);
  if (r.mode == ResizeMode::kPercent) {
    const double factor = std::max(r.percent / 100.0, 0.01);
    return Size{rounded(w * factor), rounded(h * factor)};
  }
  switch (r.rule) {
    case SizeRule::kWidthAndHeight: {
      // The picture is kept as it is only when it is smaller than the box in both dimensions.
      if (r.dontExpand && image.width < r.width && image.height < r.height) return std::nullopt;
      const int height = rounded(r.width * h / w);
      // The picture is fitted inside the box. 4000x3000 into 800x800 gives 800x600. Into 800x500
      // the height of 600 is too tall, so the width becomes 500*4000/3000, rounded to 667, giving
      // 667x500.
      if (height > r.height) return Size{rounded(r.height * w / h), std::max(r.height, 1)};
      return Size{std::max(r.width, 1), height};
    }
    case SizeRule::kWidth: return Size{std::max(r.width, 1), rounded(r.width * h / w)};
    case SizeRule::kHeight: return Size{rounded(r.height * w / h), std::max(r.height, 1)};
  }
  return std::nullopt;
}

OV_POINT canvasPlacement(Size canvas, Size image) {
  // The offsets are negative when the picture is larger than the canvas.
  return {(canvas.width - image.width) / 2, (canvas.height - image.height) / 2};
}

SaveCode saveCode(const FormatOptions& format, int sourceFormat, int sourceCompression) {
  // The source compression is packed above the source format, so compression 2 with format 5 gives
  // 131077, saved at quality 100.
  if (format.formatIndex == kOriginalFormat) return {sourceCompression * 65536 + sourceFormat, 100};
  if (format.formatIndex == kTiffIndex) return {tiffSaveCode(format.tiffCompression), format.jpegQuality};
  const TargetFormat* target = targetFormat(format.formatIndex);
  return {target ? target->engineFormat : 0, format.jpegQuality};
}

// Every bit of the mask must be set; a code with further bits set matches as well.
bool setsJpegQuality(int code) { return (code & 21) == 21; }

std::vector<SavePromotion> savePromotions(int code, int bits) {
  static constexpr char kFailed[] = "Color Promote Failed!";
  static constexpr char kTo8[] = "Format Color Promote to 8 bpp";
  std::vector<SavePromotion> steps;
  auto promote = [&](int to, const char* text, const char* failure) {
    steps.push_back({to, text, failure});
    // Every later check needs bits below 8, or exactly 4. Updating bits after a promotion
    // therefore makes it the only one.
    bits = to;
  };
  if (setsJpegQuality(code) && bits < 8) promote(8, "", "Errors in JPG IG_IP_color_promote");
  if ((code & 36) == 36 && bits < 8) promote(8, kTo8, kFailed);
  if ((code & 39) == 39 && bits < 8) promote(8, kTo8, kFailed);
  if ((code & 37) == 37 && bits == 4) promote(8, kTo8, kFailed);
  if ((code & 17) == 17 && bits < 4) promote(4, "Format Color Promote to 4 bpp", kFailed);
  return steps;
}

}  // namespace ovbatch
