/*
 * Gives texts for the program's own error codes and turns the engine's error texts into Qt
 * strings. takeEngineErrors takes texts off the engine's list, and AddEngineErrors indents each
 * taken text by two spaces as log lines.
 */
#include "platform/error_texts.h"

#include "engine_error_texts.h"

namespace ovplatform {

QString programErrorText(int code) {
  switch (code) {
    case 100:
      return QStringLiteral("Error allocating memory for Slide Show filelist.");
    case 101:
      return QStringLiteral("Folder has no viewable graphic files");
    case 102:
      return QStringLiteral(
          "The last file in the folder is selected as the start file and continous show is not "
          "selected. ");
    case 103:
      return QStringLiteral(
          "Error allocating memory for Slide Show file control.\rTry running show in sequential "
          "mode");
    case 200:
      return QStringLiteral("Cannot create folder at this location!");
    case 1000:
      return QStringLiteral("Text Merge Failed\rSelect a smaller area");
    case 1001:
      return QStringLiteral("Cannot open file while in Multi Select Mode.");
    case 1002:
      return QStringLiteral("A filename cannot contain the characters \\ / : * ? \" < > |");
    case 8000:
      return QStringLiteral("Print aborted by user.");
    case 9999:
      return QStringLiteral("This operation can only be performed on the main image");
    // Any code not listed above ends here, negative codes included.
    default:
      return QStringLiteral("An unknown error has occured");
  }
}

QString engineErrorText(int code) {
  return QString::fromStdString(ovcommon::engineErrorText(code));
}

QStringList takeEngineErrors(int count) {
  QStringList texts;
  for (const std::string& text : ovcommon::takeEngineErrorTexts(count))
    texts << QString::fromStdString(text);
  return texts;
}

// The texts are taken off the engine's list by this call, so a caller that wants them elsewhere
// too must reuse these lines.
void AddEngineErrors(QStringList& lines, int count) {
  for (const QString& text : takeEngineErrors(count)) lines << QStringLiteral("  ") + text;
}

}  // namespace ovplatform
