// The rules the window's controls follow, shared with the command line so that the same
// choices give the same options: depths forced by a format or a TIFF compression, the save
// code of the TIFF page, when "Process" is possible, and the characters a name cannot hold.
#pragma once

#include <string_view>

#include "batch/batch_options.h"

namespace ovbatch {

// A new target format: XBM and EPS force 1 bit, GIF and ICO 8 bits; TIFF applies its
// compression's rule; any other format releases a forced depth.
void chooseFormat(FormatOptions& format, int index);
// A TIFF compression: LZW forces 8 bits, the CCITT ones 1 bit; None and Packbits release a
// forced depth.
void chooseTiffCompression(FormatOptions& format, int compression);
// The user's own depth choice.
void chooseDepth(FormatOptions& format, TargetDepth depth);
// The colour reduction dialog was cancelled: back to "No Color Depth Change" unless forced.
void cancelReduction(FormatOptions& format);
// The depth choice is disabled: TIFF with LZW or a CCITT compression.
bool depthLocked(const FormatOptions& format);

// The engine save code of the TIFF page: 40 + compression x 65536.
int tiffSaveCode(int compression);

// "Process" needs one operation: a crop, a rotation, a resize, a depth, a target format or
// gray scale.
bool canProcess(const BatchOptions& options);

// The characters a file name cannot hold (message 1002).
inline constexpr std::string_view kForbiddenNameCharacters = "\\/:*?\"<>|";
bool isAllowedInName(char32_t character);
bool isAllowedName(std::string_view text);

// The reduction slot of a depth (1, 4, 8 bits), or nullptr for the others.
const Reduction* reductionFor(const FormatOptions& format, TargetDepth depth);
Reduction* reductionFor(FormatOptions& format, TargetDepth depth);

}  // namespace ovbatch
