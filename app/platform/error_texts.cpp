#include "platform/error_texts.h"

#include "ovengine/ovengine.h"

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
    default:
      return QStringLiteral("An unknown error has occured");
  }
}

QString engineErrorText(int code) {
  switch (code) {
    case -4043:
      return QStringLiteral("Scan operation canceled by user.");
    case -4031:
      return QStringLiteral("Cannot open Twain source");
    case -3451:
      return QStringLiteral("The file exists and was kept");
    case -3440:
      return QStringLiteral("Cannot open file for operation");
    case -2112:
      return QStringLiteral("Invalid bit depth cannot write file to this format");
    case -2111:
      return QStringLiteral("File is Read Only");
    case -2061:
      return QStringLiteral("Invalid File Header");
    case -1013:
      return QStringLiteral("Could not create a DDB");
    default:
      return QStringLiteral("ORV Error #%1").arg(code);
  }
}

QStringList takeEngineErrors(int count) {
  QStringList texts;
  for (int i = 0; i < count; ++i) {
    char module[256] = {};
    int32_t line = 0, code = 0;
    if (IG_error_get(0, module, sizeof module, &line, &code, nullptr, nullptr) != 0) break;
    texts << engineErrorText(code);
  }
  return texts;
}

void AddEngineErrors(QStringList& lines, int count) {
  for (const QString& text : takeEngineErrors(count)) lines << QStringLiteral("  ") + text;
}

}  // namespace ovplatform
