// The picture of the file the program starts with, loaded on another thread while the
// windows are being made, so that it shows sooner. Only single-page files are loaded ahead
// (a multi-page file needs the page chooser first); the slot loader takes the picture
// instead of loading the file again.
#pragma once

#include <QDateTime>
#include <QString>

#include <thread>

#include "ovengine/ov_types.h"

namespace ovdocs {

class LoadAhead {
 public:
  LoadAhead() = default;
  LoadAhead(const LoadAhead&) = delete;
  LoadAhead& operator=(const LoadAhead&) = delete;
  ~LoadAhead();  // waits for the load; a picture never taken is deleted

  void start(const QString& file);

  // The picture loaded for `file` and the milliseconds its load took, when the file is still
  // the one that was loaded; 0 otherwise (the caller loads it as usual). Waits for the load.
  // The picture is handed over once; the caller owns it.
  OV_IMAGE take(const QString& file, qint64& loadMs);

 private:
  void finish();

  QString file_;
  qint64 size_ = -1;
  QDateTime modified_;
  std::thread thread_;
  OV_IMAGE image_ = 0;
  qint64 ms_ = 0;
};

}  // namespace ovdocs
