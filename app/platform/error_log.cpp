/*
 * Collects log lines behind a date header and writes them into the writable program folder. The
 * destructor saves unless a Save has succeeded, so a log is written even when no caller saves it.
 */
#include "platform/error_log.h"

#include <QDir>
#include <QLocale>
#include <QSaveFile>

#include "platform/program_folder.h"

namespace ovplatform {

TError_Log::TError_Log(const QDateTime& now) {
  // "dddd mmmm dd, yyyy hh:nn am/pm"
  lines_ << QLocale::c().toString(now, QStringLiteral("dddd MMMM dd, yyyy hh:mm ap")) << QString();
}

TError_Log::~TError_Log() {
  if (!saved_) Save();
}

bool TError_Log::Save(const QString& name) {
  QString file = !name.isEmpty()         ? name
                 : !file_name_.isEmpty() ? file_name_
                                         : QStringLiteral("error.log");
  const QDir folder(writableProgramFolder());
  QSaveFile out(folder.filePath(file));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
  for (const QString& line : lines_) out.write((line + QLatin1Char('\n')).toUtf8());
  // saved_ follows the commit's result, so after a failed write the destructor tries once more.
  saved_ = out.commit();
  return saved_;
}

}  // namespace ovplatform
