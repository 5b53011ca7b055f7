// The arithmetic of a batch's crop, resize, canvas and save steps, apart from the engine.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "ovengine/ov_types.h"

namespace ovbatch {

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

enum class CropDecision {
  kCrop,
  kTooSmall,  // "Minimum": narrower or lower than the expected size
  kTooLarge,  // "Maximum": wider or higher than the expected size
};
CropDecision cropDecision(const CropOptions& crop, Size image);

// The inclusive rectangle to keep of a picture of `image` size. It may lie partly or wholly
// outside the picture; the engine then refuses the crop.
OV_RECT cropRect(const CropOptions& crop, Size image);

// The size a picture of `image` size is resized to; nullopt when "Don't Expand Smaller
// Images" leaves it as it is. Never below 1 x 1.
std::optional<Size> resizedSize(const ResizeOptions& resize, Size image);

// Where a picture of `image` size goes on the canvas, centred.
OV_POINT canvasPlacement(Size canvas, Size image);

// The save code and JPEG quality of a picture whose file had `format` and `compression`.
struct SaveCode {
  int code;
  int jpegQuality;
};
SaveCode saveCode(const FormatOptions& format, int sourceFormat, int sourceCompression);

// One promotion a save code asks for before the save, to `bits`, with its log texts (the
// JPEG rule logs only a failure).
struct SavePromotion {
  int bits;
  const char* text;         // "" for none
  const char* failureText;
};
// The promotions for save code `code` and depth `bits`, in order; each rule sees the depth
// the rules before it left.
std::vector<SavePromotion> savePromotions(int code, int bits);
// True when the JPEG quality is set before the save (code AND 21 = 21).
bool setsJpegQuality(int code);

}  // namespace ovbatch
