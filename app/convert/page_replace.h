// Saving one picture over a GIF, DCX or icon file of several pages would drop all the other
// pages: the user is asked first, and the old file goes to the trash once the new one is
// complete.
#pragma once

#include <QString>

#include "ovengine/ov_types.h"

namespace ovconvert {

// The pages of `file` when it is a GIF, DCX or icon file; 0 for any other or no file.
int multiPageCount(const QString& file);

// "The file "<name>" contains <pages> image page(s). ..." (a warning, Yes/No): true on Yes.
bool mayReplacePages(const QString& file, int pages);

// Writes `image` as engine format `format` beside `file` (a link's target, when `file` is a
// link), puts the old file in the trash and gives the new one its name and permissions.
// False, with the old file in place, when the new file could not be written.
bool replaceThroughTrash(OV_IMAGE image, const QString& file, int format);

}  // namespace ovconvert
