// TError_Log: the lines of a pass's log file, headed by the date, saved once into the
// program's folder ("error.log" unless named otherwise).
#pragma once

#include <QDateTime>
#include <QStringList>

namespace ovplatform {

class TError_Log {
 public:
  explicit TError_Log(const QDateTime& now = QDateTime::currentDateTime());
  ~TError_Log();  // saves when not yet saved
  TError_Log(const TError_Log&) = delete;
  TError_Log& operator=(const TError_Log&) = delete;

  QStringList& Lines() { return lines_; }
  void setFileName(const QString& name) { file_name_ = name; }
  // Writes the lines to `name`, else the set name, else "error.log", in the program's folder
  // (a whole replacement: a failed write leaves the previous log). False when it fails.
  bool Save(const QString& name = {});
  bool saved() const { return saved_; }

 private:
  QStringList lines_;
  QString file_name_;
  bool saved_ = false;
};

}  // namespace ovplatform
