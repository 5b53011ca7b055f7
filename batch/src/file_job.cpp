/*
 * Converts one planned file. FileJob loads the picture, then runs grayscale, crop, rotation,
 * resize with an optional canvas fill, depth change and save, in that order, each only when its
 * option is set. Every step appends log lines to the outcome and returns false on failure, which
 * skips the remaining steps. A failed load ends the job at once, while a later failure logs that
 * the file was not saved. The job owns the engine image, deletes it when destroyed, and reports
 * each step's name through the callback.
 */
#include "file_job.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "batch/batch_texts.h"
#include "batch/choice_rules.h"
#include "batch/size_rules.h"
#include "batch/target_formats.h"
#include "engine_error_texts.h"
#include "ovengine/ovengine.h"
#include "rasterfx32/rasterfx32.h"

namespace ovbatch {
namespace {

// Indexed by the filter number, 0 to 6, for the interpolation log line.
const char* const kFilterNames[] = {"Nearest Neighbour", "Bilinear", "Hermite \"Cubic\"",
                                    "Bell Filter", "Bi Cubic", "Lanczos 3", "Mitchell Filter"};

struct RotationStep {
  const char* text;
  int multiple;   // IG_IP_rotate_multiple_90, 0 for a flip
  int direction;  // IG_IP_flip
};

// Quarter turns: 1 for 90°, 3 for counterclockwise and 2 for 180°; flips use a multiple of 0, with
// direction 0 or 1.
RotationStep rotationStep(Rotation rotation) {
  switch (rotation) {
    case Rotation::kRotate90: return {" Rotate 90°", 1, 0};
    case Rotation::kRotate90Counterclockwise: return {" Rotate Counterclockwise 90°", 3, 0};
    case Rotation::kRotate180: return {" Rotate 180°", 2, 0};
    case Rotation::kHorizontalMirror: return {" Horizontal Flip", 0, 0};
    case Rotation::kVerticalMirror: return {" Vertical Flip", 0, 1};
    case Rotation::kNone: break;
  }
  return {"", 0, 0};
}

bool turnsSideways(Rotation rotation) {
  return rotation == Rotation::kRotate90 || rotation == Rotation::kRotate90Counterclockwise;
}

// 4 bits map to mode 1, 8 bits to mode 2 and anything else to mode 3, the mode the resize uses to
// reach 24 bpp.
int promoteMode(int bits) { return bits == 4 ? 1 : bits == 8 ? 2 : 3; }

// Gives 0 for no change; run never calls changeDepth in that case.
int depthBits(TargetDepth depth) {
  switch (depth) {
    case TargetDepth::k1: return 1;
    case TargetDepth::k4: return 4;
    case TargetDepth::k8: return 8;
    case TargetDepth::k24: return 24;
    case TargetDepth::kNoChange: break;
  }
  return 0;
}

// Gray and average both make a bitonal picture, with flag 1 or 0. The slot's value is passed as
// the threshold or the colour count, and bayer and diffuse also take the target bits.
OV_ERRCOUNT reduce(OV_IMAGE image, int bits, const Reduction& r) {
  switch (r.method) {
    case ReduceMethod::kGray: return IG_IP_color_reduce_to_bitonal(image, 1, r.value, 0, 0, 0);
    case ReduceMethod::kAverage: return IG_IP_color_reduce_to_bitonal(image, 0, r.value, 0, 0, 0);
    case ReduceMethod::kBayer: return IG_IP_color_reduce_bayer(image, bits, 0);
    case ReduceMethod::kDiffuse: return IG_IP_color_reduce_diffuse(image, bits, r.value, 0);
    case ReduceMethod::kHalftone: return IG_IP_color_reduce_halftone(image, 0);
    case ReduceMethod::kOptimized: return IG_IP_color_reduce_octree(image, 0, r.value, 0, 0);
    case ReduceMethod::kMedian: return IG_IP_color_reduce_median_cut(image, 0, r.value);
    case ReduceMethod::kPopular: return IG_IP_color_reduce_popularity(image, 0, r.value);
  }
  return 0;
}

class FileJob {
 public:
  FileJob(const BatchOptions& options, const PlannedFile& file,
          const std::function<void(const char*)>& showStep)
      : o_(options), file_(file), show_(showStep) {}
  ~FileJob() {
    if (image_) IG_image_delete(image_);
  }

  // A crop that does not apply to the picture's size returns true, so the file goes on unchanged.
  FileOutcome run() {
    bool ok = load();
    if (!ok) return std::move(outcome_);
    if (o_.format.grayscale) ok = grayscale();
    if (ok && o_.crop.mode != CropMode::kNone) ok = crop();
    if (ok && o_.rotation != Rotation::kNone) ok = rotate();
    if (ok && o_.resize.mode != ResizeMode::kNone) ok = resize();
    if (ok && o_.format.depth != TargetDepth::kNoChange) ok = changeDepth();
    if (ok) {
      outcome_.written = save();
    } else {
      log(file_.logName + " not saved: an earlier step failed");
    }
    return std::move(outcome_);
  }

 private:
  void log(std::string line) { outcome_.lines.push_back(std::move(line)); }
  // The engine's pending errors, one line each. Returns false, for failing steps.
  bool logErrors(OV_ERRCOUNT count) {
    for (const std::string& text : ovcommon::takeEngineErrorTexts(count)) log("  " + text);
    return false;
  }
  int bits() const {
    int32_t b = 0;
    IG_image_dimensions_get(image_, nullptr, nullptr, &b);
    return b;
  }
  Size size() const {
    int32_t w = 0, h = 0;
    IG_image_dimensions_get(image_, &w, &h, nullptr);
    return {w, h};
  }

  bool loadFailed(OV_ERRCOUNT count) {
    log("Errors loading " + file_.logName);
    return logErrors(count);
  }

  // A resample as the first size step may start from a reduced decode of at least twice
  // its size; the sizes still follow the full picture (`fullSize_`).
  bool shrinkOnLoad(const OV_IMAGE_INFO& info, Size& least) const {
    // Not used without a resampled resize, or when a crop is set, since the crop works on the
    // picture's own pixel size.
    const ResizeOptions& r = o_.resize;
    if (r.mode == ResizeMode::kNone || !r.resample || r.filter == kNearestNeighbour ||
        o_.crop.mode != CropMode::kNone)
      return false;
    const std::optional<Size> target = resizedSize(r, fullSize_);
    if (!target) return false;
    // Example: a 4000 x 3000 file rotated 90° gives fullSize_ 3000 x 4000. If the resize target is
    // 300 x 400, this asks for at least 600 x 800, swapped to 800 x 600 because decoding comes
    // before the rotation; since that is below 4000 x 3000, the reduced decode is used.
    least = {2 * target->width, 2 * target->height};
    if (turnsSideways(o_.rotation)) std::swap(least.width, least.height);
    return least.width < info.width || least.height < info.height;
  }

  bool load() {
    show_("Loading File");
    // Opened here so that a missing file gets the engine's open error, set by hand, and is logged
    // like any other load failure.
    const int fd = ::open(file_.source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      IG_error_set("batch", __LINE__, IGE_CANNOT_OPEN_FILE, 0, 0);
      return loadFailed(1);
    }
    OV_IMAGE_INFO info{};
    int32_t pages = 1;
    // Reads only the header first, because the page count and the full size are needed before
    // choosing a reduced decode.
    OV_ERRCOUNT errors = IG_info_get_FD(fd, 0, 1, &format_, &compression_, &info);
    if (errors == 0) {
      IG_page_count_get_FD(fd, 0, &pages);
      // Discards any error left by the page count, so it does not show up in a later step's log.
      IG_error_clear();
      fullSize_ = {info.width, info.height};
      // fullSize_ must be set before shrinkOnLoad, which reads it.
      if (turnsSideways(o_.rotation)) std::swap(fullSize_.width, fullSize_.height);
      Size least;
      reduced_ = shrinkOnLoad(info, least);
      // The reduced decode reads by path rather than through the open descriptor.
      errors = reduced_ ? OV_load_file_reduced(file_.source.c_str(), least.width, least.height,
                                               &image_)
                        : IG_load_FD(fd, 0, 1, &image_);
    }
    ::close(fd);
    if (errors) return loadFailed(errors);
    log(file_.logName + " load success");
    if (pages > 1) log(format("Only page 1 of %d converted", pages));
    return true;
  }

  bool grayscale() {
    if (const OV_ERRCOUNT errors = IG_IP_convert_to_gray(image_)) {
      log("Error in Grayscale");
      return logErrors(errors);
    }
    log("Grayscale complete");
    return true;
  }

  bool crop() {
    show_("Cropping Image");
    // The decision uses the current size: after grayscale, before rotation.
    const Size s = size();
    switch (cropDecision(o_.crop, s)) {
      case CropDecision::kTooSmall:
        log("Image is smaller then expected size: Abort Crop");
        return true;
      case CropDecision::kTooLarge:
        log("Image is larger then expected size: Abort Crop");
        return true;
      case CropDecision::kCrop: break;
    }
    if (o_.crop.cropIf == CropIf::kAll) log("Crop All Selected;");
    // A rectangle outside the picture makes the engine refuse, and that is logged as crop errors.
    const OV_RECT rect = cropRect(o_.crop, s);
    if (const OV_ERRCOUNT errors = IG_IP_crop(image_, &rect)) {
      log("Errors cropping image:");
      return logErrors(errors);
    }
    log("Cropping Complete!");
    return true;
  }

  bool rotate() {
    show_("Rotating Image");
    const RotationStep step = rotationStep(o_.rotation);
    log(step.text);
    // A multiple of zero means a flip.
    const OV_ERRCOUNT errors = step.multiple ? IG_IP_rotate_multiple_90(image_, step.multiple)
                                             : IG_IP_flip(image_, step.direction);
    if (errors) {
      log(std::string(step.text) + " Errors:");
      return logErrors(errors);
    }
    log(std::string(step.text) + " Complete!");
    return true;
  }

  bool resize() {
    show_("Resizing Image");
    const ResizeOptions& r = o_.resize;
    log("Resize Process Started");
    int32_t w = 0, h = 0, depth = 0;
    if (const OV_ERRCOUNT errors = IG_image_dimensions_get(image_, &w, &h, &depth)) {
      log("Dimensions Errors");
      return logErrors(errors);
    }
    // The canvas applies only to a defined size. When --no-enlarge leaves a small picture as it
    // is, `target` is empty and the picture still goes onto the canvas unscaled.
    const bool fill = r.mode == ResizeMode::kDefinedSize && r.fill;
    // After a reduced decode the current pixels are fewer than the full picture's, so the target
    // is worked out from fullSize_, giving the size a full decode would have.
    const std::optional<Size> target = resizedSize(r, reduced_ ? fullSize_ : Size{w, h});
    if (target) {
      log(r.resample ? std::string("SET INTERPOLATION ") + kFilterNames[r.filter]
                     : std::string("SET INTERPOLATION NONE"));
      bool resample = r.resample;
      // Resampling and the fill merge need 24 bits. A picture keeping its original format is not
      // promoted, so it keeps its depth and is resized without resampling; otherwise it is
      // promoted, and if that fails the resize goes on without resampling.
      if ((resample || fill) && depth < 24) {
        if (o_.format.formatIndex == kOriginalFormat) {
          log("Image bit depth too low for interpolation.");
          resample = false;
        } else if (const OV_ERRCOUNT errors = IG_IP_color_promote(image_, 3)) {
          log("Color Promote Failed- No Interpolation used");
          logErrors(errors);
          resample = false;
        } else {
          log("Color depth raised to 24 bpp.");
        }
      }
      // A failed resize ends the job before any canvas fill.
      if (!resizeTo(*target, resample)) return false;
      log("Resize Complete");
    }
    if (fill) fillCanvas({r.width, r.height});
    return true;
  }

  bool resizeTo(Size target, bool resample) {
    if (resample) {
      const RFX_RESAMPLE_OPTIONS options{static_cast<uint32_t>(o_.resize.filter), nullptr, nullptr};
      // The resample may replace the image, so it takes the handle by address.
      if (RFX_image_resample_with(&image_, target.width, target.height, &options) == 0)
        return true;
      // A failure with no pending engine error still gets a line; logErrors then logs whatever is
      // pending, which may be nothing.
      if (IG_error_check() == 0) log("  Resize Failed");
      return logErrors(IG_error_check());
    }
    if (const OV_ERRCOUNT errors = IG_IP_resize(image_, target.width, target.height, 0))
      return logErrors(errors);
    return true;
  }

  // Every pixel of `canvas` set to the fill colour: the first row pixel by pixel, the others
  // copied from it.
  bool paintCanvas(OV_IMAGE canvas, Size s) {
    // The fill colour's bytes are read from high to low into the three OV_RGB fields.
    const uint32_t c = o_.resize.fillColour;
    const OV_RGB colour{static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                        static_cast<uint8_t>(c)};
    OV_BITMAPINFOHEADER* dib = nullptr;
    OV_BITMAPINFOHEADER* source = nullptr;
    if (IG_image_DIB_pntr_get(canvas, &dib) || IG_image_DIB_pntr_get(image_, &source)) return false;
    const int depth = dib->biBitCount;
    if (depth < 24) {  // the picture's own palette, so that the merge keeps its colours
      // The canvas has the picture's depth, so both palettes hold 2^depth four-byte entries: 1024
      // bytes at 8 bits.
      const size_t entries = size_t{1} << depth;
      std::memcpy(reinterpret_cast<uint8_t*>(dib) + dib->biSize,
                  reinterpret_cast<const uint8_t*>(source) + source->biSize, entries * 4);
    }
    for (int x = 0; x < s.width; ++x)
      if (IG_DIB_pixel_set_color(canvas, x, 0, &colour)) return false;
    // The DIB pointer is fetched again after the pixel writes, before rows are copied by address.
    if (IG_image_DIB_pntr_get(canvas, &dib)) return false;
    // Rows are padded to four bytes: 101 pixels at 24 bits take 303 bytes, stored as 304.
    const size_t stride = (static_cast<size_t>(s.width) * depth + 31) / 32 * 4;
    uint8_t* bits = reinterpret_cast<uint8_t*>(dib) + dib->biSize +
                    (depth < 24 ? (size_t{1} << depth) * 4 : 0);
    // Row 0 of the picture is the last row of the bottom-up bitmap.
    const uint8_t* first = bits + stride * static_cast<size_t>(s.height - 1);
    // Copies the filled row into every other row, 0 through height − 2.
    for (int y = 0; y < s.height - 1; ++y) std::memcpy(bits + stride * static_cast<size_t>(y), first, stride);
    return true;
  }

  // Never fails the file: a canvas that cannot be made or merged is logged, and the picture is
  // kept as it is. A failed fill is logged, but the merge still runs.
  void fillCanvas(Size canvasSize) {
    OV_IMAGE canvas = 0;
    if (const OV_ERRCOUNT errors = IG_image_create_DIB_ex(canvasSize.width, canvasSize.height,
                                                          bits(), 0, nullptr, &canvas)) {
      log("Error Creating BackGround Bitmap");
      logErrors(errors);
      return;
    }
    log(paintCanvas(canvas, canvasSize) ? "Filling Bitmaps = Success!" : "Errors filling color.");
    // Centred according to the current, resized picture.
    const OV_POINT at = canvasPlacement(canvasSize, size());
    if (const OV_ERRCOUNT errors = IG_IP_merge(canvas, image_, nullptr, at.x, at.y, 10)) {
      log("Errors Merging Bitmaps");
      logErrors(errors);
      IG_image_delete(canvas);
      return;
    }
    log("Merging Bitmaps = Success!");
    // On success the canvas becomes the picture and the old image is deleted.
    IG_image_delete(image_);
    image_ = canvas;
  }

  bool changeDepth() {
    show_("Changing Color Depth");
    const int target = depthBits(o_.format.depth);
    const int d = bits();
    OV_ERRCOUNT errors = 0;
    // Example: an 8-bit picture with --depth 24 is promoted with mode 3; a 24-bit one with --depth
    // 8 is reduced using the 8-bit slot; a 4-bit one with --depth 8 and --keep-lower-depths stays
    // as it is.
    if (d == target || (d < target && o_.format.keepLowerDepths)) {
      log("Correct Color Depth No Changes Made");
    } else if (d < target) {
      log(format("Increasing Color Depth to %d bpp.", target));
      errors = IG_IP_color_promote(image_, promoteMode(target));
    } else {
      log(format("Reducing Color Depth to %d bpp.", target));
      errors = reduce(image_, target, *reductionFor(o_.format, o_.format.depth));
    }
    if (errors) {
      log("Color Depth Failed:");
      return logErrors(errors);
    }
    log("Color Depth Complete");
    return true;
  }

  bool save() {
    show_("Saving File");
    // The code comes from the options together with the source file's own format and compression,
    // read at load.
    const SaveCode code = saveCode(o_.format, format_, compression_);
    // Promotions the save code needs run before the refusal check, so a refused file still logs
    // them; any failure ends the save.
    for (const SavePromotion& step : savePromotions(code.code, bits())) {
      if (*step.text) log(step.text);
      if (const OV_ERRCOUNT errors = IG_IP_color_promote(image_, promoteMode(step.bits))) {
        log(step.failureText);
        logErrors(errors);
        log(file_.logName + " not saved: an earlier step failed");
        return false;
      }
    }
    // A refused plan entry has no output path; its refusal text becomes the log line.
    if (file_.output.empty()) {
      log(file_.refusal);
      return false;
    }
    if (file_.overwrite) log("Overwriting " + file_.output);
    OV_SAVE_OPTIONS options{};
    options.jpeg_quality = code.jpegQuality;
    // Asks the save to keep an existing file unless the plan marked this output as an overwrite.
    options.keep_existing = !file_.overwrite;
    if (const OV_ERRCOUNT errors =
            OV_save_file_with(image_, file_.output.c_str(), code.code, &options)) {
      log("Errors saving \"" + file_.output + "\"");
      log("File Ext.: " + outputExtension());
      return logErrors(errors);
    }
    log(file_.output + " save success");
    return true;
  }

  // Only a dot after the last slash counts: "out.d/name" gives an empty extension.
  std::string outputExtension() const {
    const size_t slash = file_.output.rfind('/');
    const size_t dot = file_.output.rfind('.');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash)
               ? std::string()
               : file_.output.substr(dot);
  }

  const BatchOptions& o_;
  const PlannedFile& file_;
  const std::function<void(const char*)>& show_;
  FileOutcome outcome_;
  OV_IMAGE image_ = 0;
  // The source file's format and compression from its header, used to pick the save code.
  int32_t format_ = 0;
  int32_t compression_ = 0;
  Size fullSize_;       // the decoded picture's size after the rotation, before any resize
  // True when the picture was decoded at reduced size, so that the resize works from fullSize_.
  bool reduced_ = false;
};

}  // namespace

// Runs a temporary FileJob and moves its outcome out; the job's image is deleted when the call
// returns.
FileOutcome processFile(const BatchOptions& options, const PlannedFile& file,
                        const std::function<void(const char*)>& showStep) {
  return FileJob(options, file, showStep).run();
}

}  // namespace ovbatch
