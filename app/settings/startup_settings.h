// The settings the program reads once at start into its program-wide state.
#pragma once

#include <QSize>
#include <QString>

#include "settings/file_info_mask.h"

namespace ovsettings {

class RegStore;

struct StartupSettings {
  struct Bounds {
    qint32 top = 0;
    qint32 left = 0;
    qint32 width = 0;
    qint32 height = 0;
    bool state = true;  // maximised
  };

  bool reportErrors = false;  // show the engine's errors after a failed load
  qint32 progressKbValue = 5000;
  bool fit1 = true;  // shrink large images to the view
  bool fitAllImages = false;
  bool fsFit1 = true;
  bool fsFitAllImages = false;
  bool ssShrinkLarge = true;
  bool ssFitAllImages = false;
  Bounds fullScreen;
  Bounds mainForm{0, 0, 630, 470, true};
  qint32 convertTo = 1;  // quick convert's target type
  bool useSaveFolder = false;
  QString saveAllFilesTo = QStringLiteral("C:\\");  // the default save folder, as stored
  qint32 audioMode = 4;
  bool showSound = false;  // never true without a sound file
  QString soundFile;
  qint32 fileListWidth = 250;
  bool statusBar = true;
  bool useDisplaySettings = false;
  double brightness = 0.0;
  double contrast = 1.0;
  double gamma = 1.0;
  qint32 cdp = 0;
  FileInfoMask fileInfoMask;

  // Files above this size load with a progress bar.
  qint64 progressThresholdBytes() const { return qint64{progressKbValue} * 1000; }

  // What the program uses when nothing is stored: the full screen window covers half of
  // `screen`, the sound file is "Sample.mid" in `programFolder`.
  static StartupSettings defaults(QSize screen, const QString& programFolder);

  // Reads every value over the defaults, in the program's fixed order, and marks the session
  // with "Session" "New File" = 0. Bright, Contrast and Gamma are stored as decimal text; when
  // any of them is not a finite number all three keep their defaults.
  static StartupSettings load(RegStore& store, QSize screen, const QString& programFolder);
};

}  // namespace ovsettings
