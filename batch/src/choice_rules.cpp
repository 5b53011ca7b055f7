/*
 * Keeps the format, TIFF compression and depth choices consistent. Some targets force a depth, and
 * a flag records whether the current depth was forced, so leaving such a target resets only a
 * forced depth. Also holds the check that a batch has work to do, the file-name character rules
 * and access to the per-depth reduction settings.
 */
#include "batch/choice_rules.h"

#include <utility>

#include "batch/target_formats.h"
#include "ovengine/ovengine.h"

namespace ovbatch {
namespace {

void force(FormatOptions& format, TargetDepth depth) {
  format.depth = depth;
  format.depthForced = true;
}

void release(FormatOptions& format) {
  if (!format.depthForced) return;
  format.depth = TargetDepth::kNoChange;
  format.depthForced = false;
}

bool isCcitt(int compression) {
  return compression == IG_COMPRESSION_CCITT_G3 || compression == IG_COMPRESSION_CCITT_G3_2D ||
         compression == IG_COMPRESSION_CCITT_G4;
}

}  // namespace

// Example: --depth 4 followed by GIF forces 8 bits; switching to PNG afterwards returns to no
// change, not to 4, because the 4 was overwritten. TIFF re-applies the stored compression.
void chooseFormat(FormatOptions& format, int index) {
  format.formatIndex = index;
  switch (index) {
    case kXbmIndex:
    case kEpsIndex: force(format, TargetDepth::k1); break;
    case kGifIndex:
    case kIcoIndex: force(format, TargetDepth::k8); break;
    case kTiffIndex: chooseTiffCompression(format, format.tiffCompression); break;
    default: release(format); break;
  }
}

// Stored for later even when TIFF is not the target. With TIFF, LZW forces 8 bits, the CCITT codes
// force 1 bit, and any other compression releases a forced depth.
void chooseTiffCompression(FormatOptions& format, int compression) {
  format.tiffCompression = compression;
  if (format.formatIndex != kTiffIndex) return;
  if (compression == IG_COMPRESSION_LZW) {
    force(format, TargetDepth::k8);
  } else if (isCcitt(compression)) {
    force(format, TargetDepth::k1);
  } else {
    release(format);
  }
}

// A depth chosen directly is marked as not forced, so release leaves it alone on a later format
// change.
void chooseDepth(FormatOptions& format, TargetDepth depth) {
  format.depth = depth;
  format.depthForced = false;
}

// Drops only a depth the user chose; a forced depth stays.
void cancelReduction(FormatOptions& format) {
  if (!format.depthForced) format.depth = TargetDepth::kNoChange;
}

// True in exactly the cases where chooseTiffCompression forces a depth.
bool depthLocked(const FormatOptions& format) {
  return format.formatIndex == kTiffIndex &&
         (format.tiffCompression == IG_COMPRESSION_LZW || isCcitt(format.tiffCompression));
}

int tiffSaveCode(int compression) { return IG_SAVE_CODE(IG_FORMAT_TIF, compression); }

bool canProcess(const BatchOptions& o) {
  return o.crop.mode != CropMode::kNone || o.rotation != Rotation::kNone ||
         o.resize.mode != ResizeMode::kNone || o.format.depth != TargetDepth::kNoChange ||
         o.format.formatIndex != kOriginalFormat || o.format.grayscale;
}

// Characters above 0x7f are always allowed; others must be absent from kForbiddenNameCharacters.
bool isAllowedInName(char32_t character) {
  return character > 0x7f || kForbiddenNameCharacters.find(static_cast<char>(character)) ==
                                 std::string_view::npos;
}

bool isAllowedName(std::string_view text) {
  return text.find_first_of(kForbiddenNameCharacters) == std::string_view::npos;
}

// Slots 0, 1 and 2 hold the settings for 1, 4 and 8 bits; 24 bits and no change have no slot.
const Reduction* reductionFor(const FormatOptions& format, TargetDepth depth) {
  switch (depth) {
    case TargetDepth::k1: return &format.reductions[0];
    case TargetDepth::k4: return &format.reductions[1];
    case TargetDepth::k8: return &format.reductions[2];
    default: return nullptr;
  }
}

// Reuses the const version so the mapping is written only once.
Reduction* reductionFor(FormatOptions& format, TargetDepth depth) {
  return const_cast<Reduction*>(reductionFor(std::as_const(format), depth));
}

}  // namespace ovbatch
