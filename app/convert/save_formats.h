// The 19 formats of the save dialog, in its order, as the engine's format table gives them:
// the caption (with its leading blank), the extension written and the engine format, and
// the route a save of each takes.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace ovconvert {

enum class SaveRoute {
  kPlain,  // one engine save by file name
  kJpeg,   // the quality question first
  kTiff,   // compression, appending and the page
};

struct SaveFormat {
  int index;          // 1..19, the place in the dialog's type list
  QString caption;    // " JPEG (*.JPG)"
  QString extension;  // ".jpg"
  int engineFormat;   // IG_FORMAT_...
  SaveRoute route;
};

inline constexpr int kSaveFormatCount = 19;

// Indexed from 0 by index - 1.
const std::vector<SaveFormat>& saveFormats();
// nullptr for an index outside 1..19 (the load-only 30..34, 255, 0).
const SaveFormat* saveFormat(int index);

// The format picker's items: "Original Format", then the 19 captions without their patterns
// (" JPEG (*.JPG)" gives " JPEG"); the position is the save-format index.
QStringList formatPickerItems();

}  // namespace ovconvert
