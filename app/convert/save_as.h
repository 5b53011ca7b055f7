// Save As as plain logic: where the dialog opens, the name and type it proposes, what a change
// of type does to the name, which format a typed name means, and the question an existing
// file brings.
#pragma once

#include <QString>
#include <optional>

namespace ovconvert {

struct SaveAsStart {
  QString folder;
  QString name;     // bare file name
  int filterIndex;  // 1..19
};

// Steps 1 and 2: the folder of `fileName` when it exists, else `shownFolder`, else
// `currentFolder`; with `useDefaultFolder` the default save folder instead, when it is there
// and its volume has room. Step 4: a picture whose format cannot be written is proposed as
// ".bmp" of the BMP type.
SaveAsStart saveAsStart(const QString& fileName, int saveFormatIndex, const QString& shownFolder,
                        const QString& currentFolder, bool useDefaultFolder,
                        const QString& defaultFolder);

// The name in the dialog after its type changed to `filterIndex`: the extension swapped.
QString nameForType(const QString& name, int filterIndex);

// The format a chosen name is written in: a typed extension of one of the 19 (or ".jpeg",
// ".tiff") picks that format; otherwise the chosen type's, with its extension added.
struct SaveAsTarget {
  QString file;
  int formatIndex;
};
SaveAsTarget resolveTarget(const QString& file, int filterIndex);

// An existing target: the question before it is written over; TIFF asks whether pages may be
// added instead. True when the name may be used.
bool mayUseExisting(const SaveAsTarget& target);

}  // namespace ovconvert
