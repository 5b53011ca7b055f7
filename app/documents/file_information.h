// The lines of the file information list and the zoom text of the status bar.
#pragma once

#include <QLocale>
#include <QStringList>

#include "documents/image_info.h"

namespace ovdocs {

// Bits of the file information mask: 0x1 shows the list, the others one line each.
enum FileInfoBit : quint32 {
  kInfoShown = 0x1,
  kInfoFolder = 0x2,
  kInfoName = 0x4,
  kInfoType = 0x8,
  kInfoResolution = 0x10,
  kInfoImageSize = 0x20,
  kInfoPrintSize = 0x40,
  kInfoDiskSize = 0x80,
  kInfoMemorySize = 0x100,
  kInfoDate = 0x200,
  kInfoBits = 0x400,
  kInfoCompression = 0x800,
  kInfoPage = 0x1000,
  kInfoLoadTime = 0x2000,
};

// "No Information Available." for an empty record; no lines while bit 0x1 is clear; else
// one line per set bit, in the list's fixed order. Numbers and dates follow `locale`.
QStringList fileInformationLines(const TIMAGEINFO& info, quint32 mask,
                                 const QLocale& locale = QLocale());

// "Zoom: 1,234.50%".
QString zoomText(double zoom, const QLocale& locale = QLocale());

}  // namespace ovdocs
