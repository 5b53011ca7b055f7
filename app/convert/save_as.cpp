/*
 * The Save As rules, kept apart from any widget. saveAsStart picks the folder, the name and the
 * type the dialog opens with. nameForType swaps the extension when the type changes. resolveTarget
 * decides the file and format from a typed name, and mayUseExisting asks the question an existing
 * file needs. Extensions are matched through the save formats table, with ".jpeg" and ".tiff" as
 * extra spellings.
 */
#include "convert/save_as.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include "convert/save_formats.h"
#include "platform/message_boxes.h"

namespace ovconvert {
namespace {

using Boxes = ovplatform::MessageBoxes;

QString withExtension(const QString& name, const QString& extension) {
  const QFileInfo info(name);
  // Only the last suffix is replaced: "a.b.tif" keeps "a.b", and a name with no suffix gets the
  // extension appended.
  const QString base =
      info.suffix().isEmpty() ? name : name.left(name.size() - info.suffix().size() - 1);
  return base + extension;
}

// The save index of an extension, ".jpg" and the like; 0 for none of the 19.
int indexOfExtension(const QString& suffix) {
  // Lowercased first, so ".JPG" and ".jpg" match the same format.
  const QString ext = QLatin1Char('.') + suffix.toLower();
  if (ext == QLatin1String(".jpeg")) return saveFormat(7) ? 7 : 0;
  if (ext == QLatin1String(".tiff")) return saveFormat(15) ? 15 : 0;
  for (const SaveFormat& f : saveFormats())
    if (f.extension == ext) return f.index;
  return 0;
}

}  // namespace

SaveAsStart saveAsStart(const QString& fileName, int saveFormatIndex, const QString& shownFolder,
                        const QString& currentFolder, bool useDefaultFolder,
                        const QString& defaultFolder) {
  SaveAsStart start;
  const QFileInfo file(fileName);
  // An empty fileName is excluded, because its dir() is the current directory, which always
  // exists.
  start.folder = file.dir().exists() && !fileName.isEmpty() ? file.absolutePath()
                 : QDir(shownFolder).exists()               ? shownFolder
                                                            : currentFolder;
  // The default folder wins only when it exists and its volume reports free bytes.
  if (useDefaultFolder && QDir(defaultFolder).exists() &&
      QStorageInfo(defaultFolder).bytesAvailable() > 0)
    start.folder = defaultFolder;
  if (saveFormat(saveFormatIndex)) {
    start.name = file.fileName();
    start.filterIndex = saveFormatIndex;
  } else {
    // A format that cannot be written becomes BMP: "scan.xyz" is proposed as "scan" plus BMP's
    // extension, with filter 1.
    start.name = withExtension(file.fileName(), saveFormat(1)->extension);
    start.filterIndex = 1;
  }
  return start;
}

QString nameForType(const QString& name, int filterIndex) {
  const SaveFormat* f = saveFormat(filterIndex);
  // An empty name or an unknown type leaves the name unchanged.
  return f && !name.isEmpty() ? withExtension(name, f->extension) : name;
}

SaveAsTarget resolveTarget(const QString& file, int filterIndex) {
  const int typed = indexOfExtension(QFileInfo(file).suffix());
  // A recognised typed extension wins over the selected type: "pic.jpeg" with type 10 gives format
  // 7 and keeps the name.
  if (typed) return {file, typed};
  const SaveFormat* f = saveFormat(filterIndex);
  // Otherwise the type's extension is added, so "pic.txt" with type 10 becomes "pic.txt" plus that
  // extension. An unknown type gives index 0, which the caller then refuses.
  return {f ? file + f->extension : file, f ? filterIndex : 0};
}

bool mayUseExisting(const SaveAsTarget& target) {
  if (!QFileInfo::exists(target.file)) return true;
  // Index 15 is TIFF, whose question offers adding pages to the existing file rather than
  // replacing it.
  if (target.formatIndex == 15) {
    return ovplatform::ask(
               Boxes::Icon::kWarning, QStringLiteral("TIFF Exists"),
               QStringLiteral("The TIFF file %1 exists.\rOrvix Viewer will allow you to "
                              "add additional images to this file.\rPress \"Yes\" to "
                              "continue using this file name.")
                   .arg(target.file),
               Boxes::Buttons::kYesNo) == Boxes::Answer::kYes;
  }
  return ovplatform::ask(Boxes::Icon::kWarning, QStringLiteral("Confirm Save As"),
                         QStringLiteral("%1 already exists.\rDo you want to replace it?")
                             .arg(QFileInfo(target.file).fileName()),
                         Boxes::Buttons::kYesNo) == Boxes::Answer::kYes;
}

}  // namespace ovconvert
