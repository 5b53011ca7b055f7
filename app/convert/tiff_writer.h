// Writing a picture into a TIFF file without ever leaving a broken one: the new file is built
// beside the target (from a copy of it when a page is added), made durable, and only then
// takes the target's name. Replacing a file puts the old one in the trash once the new one is
// complete; a failed or cancelled write leaves the target as it was and no temporary file.
#pragma once

#include <QString>

#include "ovengine/ov_types.h"

namespace ovconvert {

struct TiffFile {
  int pages = 0;        // 0: not there, or no TIFF file
  int compression = 0;  // of the first page
};

// What `file` holds, as far as a TIFF save cares.
TiffFile readTiffFile(const QString& file);

// Writes `image` with `saveCode` as page `page` (from 1) of `target`: added to the pages there
// when `append` (a page within them inserts), else as the only page. Engine errors stay on
// the engine's list. True when the target holds the result.
bool writeTiffPage(OV_IMAGE image, const QString& target, int saveCode, bool append, int page);

}  // namespace ovconvert
