// Every choice of a batch conversion, as the window's controls and the command line's options
// set it, starting at the window's defaults. Plain data, without Qt.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ovbatch {

// " Crop Imag By "
enum class CropMode { kNone, kLocationAndSize, kSpecifiedDimensions };
// " Expected Image Size ": crop only pictures at least this size, at most this size, or all.
enum class CropIf { kMinimum, kMaximum, kAll };

struct CropOptions {
  CropMode mode = CropMode::kNone;
  int top = 0;
  int left = 0;
  int width = 100;  // "Right" with kSpecifiedDimensions: pixels kept off the right edge
  int height = 100; // "Bottom" with kSpecifiedDimensions
  bool center = false;
  int expectedWidth = 640;
  int expectedHeight = 480;
  CropIf cropIf = CropIf::kAll;
  bool operator==(const CropOptions&) const = default;
};

// " Rotate By "
enum class Rotation { kNone, kRotate90, kRotate90Counterclockwise, kRotate180, kHorizontalMirror,
                      kVerticalMirror };

// " Resize By "
enum class ResizeMode { kNone, kDefinedSize, kPercent };
// "&Use Width && Height", "Maintain W&idth", "Maintain Heigh&t"
enum class SizeRule { kWidthAndHeight, kWidth, kHeight };

inline constexpr int kNearestNeighbour = 0;
inline constexpr int kBiCubic = 4;

struct ResizeOptions {
  ResizeMode mode = ResizeMode::kNone;
  int width = 640;
  int height = 480;
  SizeRule rule = SizeRule::kWidthAndHeight;
  bool fill = false;
  uint32_t fillColour = 0;  // 0x00BBGGRR
  bool dontExpand = false;  // "Don't Expand &Smaller Images"
  int percent = 100;
  bool resample = true;     // "&Resample Pixels"
  int filter = kBiCubic;    // 0..6, "Nearest Neighbour" .. "Mitchell Filter"
  bool operator==(const ResizeOptions&) const = default;
};

// " Color Depth "
enum class TargetDepth { kNoChange, k1, k4, k8, k24 };

// The " Color Dithering " items of the three colour reduction dialogs.
enum class ReduceMethod { kGray, kAverage, kBayer, kDiffuse, kHalftone, kOptimized, kMedian,
                          kPopular };

struct Reduction {
  ReduceMethod method = ReduceMethod::kGray;
  int value = 128;  // the threshold or the colour count, as the method takes it
  bool operator==(const Reduction&) const = default;
};

// The reduction last confirmed for 1, 4 and 8 bits, starting at the dialogs' defaults.
using Reductions = std::array<Reduction, 3>;
inline constexpr Reductions kDefaultReductions{{{ReduceMethod::kGray, 128},
                                                {ReduceMethod::kOptimized, 16},
                                                {ReduceMethod::kOptimized, 256}}};

struct FormatOptions {
  bool grayscale = false;
  TargetDepth depth = TargetDepth::kNoChange;
  bool depthForced = false;      // set by the format or the TIFF compression, not the user
  bool keepLowerDepths = false;  // "Don't Increase Lower Bit Depths"
  Reductions reductions = kDefaultReductions;
  int formatIndex = 0;           // 0 "Original Format", 1..19 the save formats
  int jpegQuality = 100;         // 1..100
  int tiffCompression = 0;       // engine compression code of the TIFF page's choice
  bool operator==(const FormatOptions&) const = default;
};

struct DestinationOptions {
  std::string folder;
  std::string addition;          // "Add to destination filename"
  bool additionBefore = false;   // "Add Before Name"
  bool overwrite = false;        // "Overwrite if file exists"
  bool operator==(const DestinationOptions&) const = default;
};

struct BatchOptions {
  CropOptions crop;
  Rotation rotation = Rotation::kNone;
  ResizeOptions resize;
  FormatOptions format;
  DestinationOptions destination;
  bool operator==(const BatchOptions&) const = default;
};

}  // namespace ovbatch
