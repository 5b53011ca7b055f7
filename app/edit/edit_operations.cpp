/*
 * Turns each edit command, and the values its dialog returned, into an EditOperation whose apply
 * lambda makes the engine call. Two local builders set the flags: whole wraps a call on the entire
 * picture that ignores any selection, while selected passes the runner's selection rectangle
 * through and never refits the view. The lambdas capture their values by copy, so an operation
 * does not depend on the choice it was built from staying alive. applyEffect is shared by
 * effectOperation and the effects dialog's preview.
 */
#include "edit/edit_operations.h"

#include <algorithm>
#include <cmath>

#include "ovengine/ovengine.h"

namespace ovedit {
namespace {

using ovcommands::CommandId;

// Reads the depth of the image being changed at the moment of the call, unlike recordedDepth,
// which comes from the slot's record.
int depthOf(OV_IMAGE image) {
  int32_t bits = 0;
  IG_image_dimensions_get(image, nullptr, nullptr, &bits);
  return bits;
}

EditOperation whole(const char* caption, bool refit,
                    std::function<OV_ERRCOUNT(OV_IMAGE)> call) {
  // Wraps the one-argument call so it fits apply's signature; usesSelection and clearsSelection
  // stay false.
  return {QString::fromUtf8(caption), refit, false, false,
          [call = std::move(call)](OV_IMAGE image, const OV_RECT*) { return call(image); }};
}

EditOperation selected(const char* caption,
                       std::function<OV_ERRCOUNT(OV_IMAGE, const OV_RECT*)> call) {
  // refit and clearsSelection are false and usesSelection true, so the runner hands slot 0's
  // selection to the call.
  return {QString::fromUtf8(caption), false, true, false, std::move(call)};
}

EditOperation rotation(int multiple) {
  EditOperation op = whole("Rotate Image", true, [multiple](OV_IMAGE image) {
    // multiple is the number of 90-degree steps handed to the engine: 1 for clockwise, 2 for 180,
    // 3 for counter-clockwise.
    return IG_IP_rotate_multiple_90(image, multiple);
  });
  // A rotation refits and also drops slot 0's selection; a mirror refits but keeps it.
  op.clearsSelection = true;
  return op;
}

EditOperation mirror(int direction) {
  return whole("Mirror Image", true,
               [direction](OV_IMAGE image) { return IG_IP_flip(image, direction); });
}

}  // namespace

std::optional<EditOperation> plainOperation(CommandId command, int recordedDepth) {
  // Depths above 8 pass true to the two quick fixes: a 24-bit record gives true, an 8-bit one
  // false.
  const OV_BOOL deep = recordedDepth > 8;
  switch (command) {
    case CommandId::act_image_rotate_90_cw: return rotation(1);
    case CommandId::act_image_rotate_90_ccw: return rotation(3);
    case CommandId::act_image_rotate_180: return rotation(2);
    case CommandId::act_image_mirror_horiz: return mirror(0);
    case CommandId::act_image_mirror_vert: return mirror(1);
    case CommandId::act_image_color_promote_4: return promoteOperation(4);
    case CommandId::act_image_color_promote_8: return promoteOperation(8);
    case CommandId::act_image_color_promote_24: return promoteOperation(24);
    case CommandId::act_image_color_gray_scale:
      return whole("Gray Scale", false, [](OV_IMAGE image) { return IG_IP_convert_to_gray(image); });
    case CommandId::act_image_color_swap_r_b:
      return whole("Swap Red and Blue", true,
                   [](OV_IMAGE image) { return IG_IP_swap_red_blue(image); });
    case CommandId::acT_image_color_invert:
      // Palette pictures invert their palette, as a whole; deeper ones their pixels.
      return selected("Invert", [](OV_IMAGE image, const OV_RECT* rect) {
        return depthOf(image) <= 8 ? IG_IP_contrast_invert(image, nullptr, 0)
                                   : IG_IP_contrast_invert(image, rect, 1);
      });
    case CommandId::act_image_process_contrast_equalize:
      return selected("Quick Fix 1", [deep](OV_IMAGE image, const OV_RECT* rect) {
        return IG_IP_contrast_equalize(image, rect, deep);
      });
    case CommandId::act_image_ip_orvix_fix:
      return selected("Quick Fix 2", [deep](OV_IMAGE image, const OV_RECT* rect) {
        return IG_IP_contrast_stretch(image, rect, deep);
      });
    // Commands with a dialog get their operations from the builders below, once the dialog has
    // returned its values.
    default: return std::nullopt;
  }
}

EditOperation promoteOperation(int bits) {
  // Maps the target depth to the engine's mode: 4 gives 1, 8 gives 2, and any other value, 24
  // included, gives 3.
  const int mode = bits == 4 ? 1 : bits == 8 ? 2 : 3;
  return whole("Increase Color", false,
               [mode](OV_IMAGE image) { return IG_IP_color_promote(image, mode); });
}

EditOperation reduceOperation(int bits, const ReduceChoice& choice) {
  return whole("Color Reduction", false, [bits, choice](OV_IMAGE image) -> OV_ERRCOUNT {
    const int value = choice.value;
    switch (choice.method) {
      // kGray and kAverage share the bitonal call and differ only in its second argument, 1 and 0;
      // both pass the dialog's value.
      case ReduceMethod::kGray: return IG_IP_color_reduce_to_bitonal(image, 1, value, 0, 0, 0);
      case ReduceMethod::kAverage: return IG_IP_color_reduce_to_bitonal(image, 0, value, 0, 0, 0);
      // Bayer and Halftone take no value from the dialog, and Halftone takes no depth either.
      case ReduceMethod::kBayer: return IG_IP_color_reduce_bayer(image, bits, 0);
      case ReduceMethod::kDiffuse: return IG_IP_color_reduce_diffuse(image, bits, value, 0);
      case ReduceMethod::kHalftone: return IG_IP_color_reduce_halftone(image, 0);
      case ReduceMethod::kOptimized: return IG_IP_color_reduce_octree(image, 0, value, 0, 0);
      case ReduceMethod::kMedian: return IG_IP_color_reduce_median_cut(image, 0, value);
      case ReduceMethod::kPopular: return IG_IP_color_reduce_popularity(image, 0, value);
    }
    // A method outside the enumerators counts as one error, so the runner drops the copy.
    return 1;
  });
}

EditOperation toneOperation(bool gammaPage, const ToneChoice& choice, int recordedDepth) {
  // The cut here is above 23, not 8: a 24-bit record passes true, a 16-bit one false.
  const OV_BOOL deep = recordedDepth > 23;
  if (gammaPage)
    return selected("Gamma", [deep, choice](OV_IMAGE image, const OV_RECT* rect) {
      return IG_IP_contrast_gamma(image, rect, deep, choice.gamma);
    });
  return selected("Brightness Contrast", [deep, choice](OV_IMAGE image, const OV_RECT* rect) {
    return IG_IP_contrast_adjust(image, rect, deep, choice.contrast, choice.brightness);
  });
}

EditOperation factorOperation(bool sharpen, int factor) {
  if (sharpen)
    return selected("Sharpen", [factor](OV_IMAGE image, const OV_RECT* rect) {
      return IG_IP_sharpen(image, rect, factor);
    });
  return selected("Smooth", [factor](OV_IMAGE image, const OV_RECT* rect) {
    return IG_IP_smooth(image, rect, factor);
  });
}

EditOperation pixelFixOperation(const PixelFixChoice& choice) {
  return selected("Pixel Fix", [choice](OV_IMAGE image, const OV_RECT* rect) {
    return IG_IP_median(image, rect, choice.width, choice.height);
  });
}

EditOperation cropOperation(const CropResult& result) {
  EditOperation op = whole("Crop", true, [result](OV_IMAGE image) {
    // The resolution is set only after the crop succeeded, with the same dots per inch on both
    // axes; its error count becomes the operation's.
    OV_ERRCOUNT errors = IG_IP_crop(image, &result.rect);
    if (errors == 0 && result.resolution)
      errors = IG_image_resolution_set(image, *result.resolution, 1, *result.resolution, 1,
                                       OV_RES_PER_INCH);
    return errors;
  });
  // Like a rotation, the crop refits and drops slot 0's selection before it runs.
  op.clearsSelection = true;
  return op;
}

EditOperation noiseOperation(const NoiseChoice& choice) {
  return selected("Add Noise", [choice](OV_IMAGE image, const OV_RECT* rect) {
    return IG_FX_noise(image, rect, choice.type, choice.strength, choice.hitRate, choice.sigma,
                       choice.channels);
  });
}

OV_ERRCOUNT applyEffect(const EffectChoice& c, OV_IMAGE image, const OV_RECT* rect,
                        double twistScale) {
  switch (c.page) {
    case EffectPage::kBlur: return IG_FX_blur(image, rect, c.blurSize);
    case EffectPage::kDiffuse: return IG_FX_diffuse(image, rect, c.diffuseLevel);
    case EffectPage::kEmboss: return IG_FX_emboss(image, rect, c.embossDepth, c.embossDirection);
    case EffectPage::kTwist: {
      // Scales and rounds the twist size, then floors it at 2: size 10 at scale 0.25 gives
      // lround(2.5) = 3, while size 5 gives 1.25, rounded to 1 and raised to 2.
      const int size = std::max(2, static_cast<int>(std::lround(c.twistSize * twistScale)));
      return IG_FX_twist(image, rect, c.twistTurn, size);
    }
    case EffectPage::kPosterize:
      return IG_FX_posterize(image, rect, c.posterizeLevels, c.posterizeChannels);
    case EffectPage::kMotion: return IG_FX_motion(image, rect, c.motionLength, c.motionDirection);
  }
  // A page outside the enumerators counts as one error.
  return 1;
}

EditOperation effectOperation(const EffectChoice& choice) {
  // Looked up by the page's integer value, so this order has to follow the order of EffectPage's
  // enumerators.
  static constexpr const char* kCaptions[] = {"Blur", "Diffuse", "Emboss",
                                              "Twist", "Posterize", "Motion"};
  return selected(kCaptions[static_cast<int>(choice.page)],
                  [choice](OV_IMAGE image, const OV_RECT* rect) {
                    // Uses the default twistScale of 1.0, so the full picture gets the size as
                    // chosen.
                    return applyEffect(choice, image, rect);
                  });
}

}  // namespace ovedit
