// What the program knows of a slot's image: the file it came from, its size and format, how
// it is shown and whether it was changed. All fields are zero for an empty slot.
#pragma once

#include <QDateTime>
#include <QString>

#include "ovengine/ov_types.h"

namespace ovdocs {

struct TIMAGEINFO {
  QString fileName;  // full path; empty = no image
  qint32 width = 0;
  qint32 height = 0;
  qint16 bitsPerPixel = 0;
  qint16 planes = 0;
  QString formatName;
  QString compressionName;
  qint64 fileSize = 0;  // bytes on disk; -1 when the file cannot be found
  qint64 imageSize = 0;  // bytes of the decoded bitmap
  qint32 pageCount = 0;
  qint32 page = 0;        // from 1 (Photo CD: the resolution)
  QDateTime fileDate;     // last write; invalid when the file does not exist
  bool modified = false;
  qint32 saveFormatIndex = -1;  // the image's own entry in the save dialog's type list
  qint32 resolutionX = 0;       // dots per inch
  qint32 resolutionY = 0;
  double printWidth = 0;  // inches
  double printHeight = 0;
  bool transparent = false;
  double zoom = 0;       // percent
  qint32 zoomWhole = 0;  // the same, rounded
  OV_RECT zoomRect{};
  qint64 loadTimeMs = 0;

  bool empty() const { return fileName.isEmpty(); }
};

}  // namespace ovdocs
