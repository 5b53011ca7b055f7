// The 19 formats a batch writes, as the engine's format table lists them for the save dialog.
#pragma once

#include <string>

namespace ovbatch {

inline constexpr int kOriginalFormat = 0;
inline constexpr int kTargetFormatCount = 19;
// Save-format indexes the choice rules name.
inline constexpr int kEpsIndex = 4, kGifIndex = 5, kIcoIndex = 6, kJpegIndex = 7,
                     kTiffIndex = 15, kXbmIndex = 17;

struct TargetFormat {
  int index;             // 1..19
  std::string caption;   // " JPEG (*.JPG)"
  std::string extension; // ".jpg"
  int engineFormat;      // IG_FORMAT_...
};

// nullptr outside 1..19.
const TargetFormat* targetFormat(int index);
// The index of the format written under `extension` ("jpg", ".TIF"), 0 for none.
int targetFormatForExtension(const std::string& extension);

}  // namespace ovbatch
