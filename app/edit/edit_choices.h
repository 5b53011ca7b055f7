// What the edit dialogs hand back: the values of their controls, starting at the defaults
// the dialogs open with. Plain data; edit_operations.h turns them into engine calls.
#pragma once

namespace ovedit {

// The " Color Dithering " items of the three colour reductions.
enum class ReduceMethod {
  kGray,       // 1 bit: by grey level, with a threshold
  kAverage,    // 1 bit: by channel average, with a threshold
  kBayer,      // 1 or 4 bits: ordered dither
  kDiffuse,    // 1 or 4 bits: error diffusion, with a threshold
  kHalftone,   // 1 bit
  kOptimized,  // 4 or 8 bits: octree, with a colour count
  kMedian,     // 8 bits: median cut, with a colour count
  kPopular,    // 8 bits: most popular colours, with a colour count
};

struct ReduceChoice {
  ReduceMethod method = ReduceMethod::kGray;
  int value = 128;  // the threshold or the colour count, as the method takes it
};

// "Brightness Contrast" and "Gamma".
struct ToneChoice {
  double contrast = 1.0;
  double brightness = 0.0;
  double gamma = 1.0;
};

struct NoiseChoice {
  int type = 1;  // 0 linear, 1 Gaussian
  int strength = 64;
  int hitRate = 100;
  double sigma = 1.0;
  int channels = 7;  // bits 1 red, 2 green, 4 blue
};

struct PixelFixChoice {
  int width = 3;
  int height = 3;
};

// The pages of the effects dialog, in its order.
enum class EffectPage { kBlur, kDiffuse, kEmboss, kTwist, kPosterize, kMotion };

struct EffectChoice {
  EffectPage page = EffectPage::kBlur;
  int blurSize = 0;  // 0 = 3 x 3, 1 = 5 x 5
  int diffuseLevel = 8;
  double embossDepth = 2.0;
  int embossDirection = 1;  // 1..8 = North, North East, ... North West
  int twistTurn = 4;        // 1..3 = 90, 180, 270 degrees, 4 = random
  int twistSize = 10;
  int posterizeLevels = 15;
  int posterizeChannels = 7;
  int motionLength = 5;
  int motionDirection = 1;
};

}  // namespace ovedit
