// Decoding through ImageMagick for the formats that have no codec of their own. The caller
// names the coder, so ImageMagick never guesses the format of a file.
#pragma once

#include <string>

#include "codecs/codec.h"

namespace ov {

struct MagickOptions {
  int density_dpi = 0;  // vector input (WMF): render at this resolution; 0 = the coder's own
  std::string size;     // coder size hint, e.g. "768x512" picks a Photo CD resolution
  // Stop after the first image of multi-image files. Photo CD must leave this off: the
  // coder reads the scene number as a resolution.
  bool first_image_only = true;
  // Coders that flatten indexed pictures to direct colour (PICT) get a palette back when
  // the picture has no more than 256 colours.
  bool palette_from_colours = false;
  // Refuse before decoding when the coder's header claims more pixels than this many per
  // byte of file could hold; 0 = no such check (fixed-size formats, own checks).
  int max_pixels_per_byte = 0;
  // Take the coder's warnings for failures: the CALS coder hears of broken group 4 data only
  // through libtiff's warnings.
  bool warnings_fail = false;
};

// Size, depth and resolution of the image the same call to magickLoad would give.
int magickInfo(Bytes file, const char* coder, const MagickOptions& options, PageInfo& out);
// Decodes the first image the coder gives at one of the engine depths.
int magickLoad(Bytes file, const char* coder, const MagickOptions& options, Progress& progress,
               Dib& out, ImageAttributes& attributes);
// Writes `image` through the coder (1, 4, 8 bits with a palette or 24 bits).
int magickSave(const Dib& image, const char* coder, Progress& progress, FileSink& out);

}  // namespace ov
