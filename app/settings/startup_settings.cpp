/*
 * Builds the start-up settings in two steps. First the defaults are derived from the screen size
 * and the program folder. Then each stored value from its section is laid over them, so a value
 * that is missing or of another type keeps its default. The display numbers are parsed from
 * C-locale text and taken only as a complete trio. Loading also writes the session's New File flag
 * and fills the file info mask from its own loader.
 */
#include "settings/startup_settings.h"

#include <QDir>
#include <QLocale>
#include <cmath>
#include <optional>

#include "settings/reg_store.h"

namespace ovsettings {

namespace {

// The C locale makes "1.5" parse the same whatever the user's locale is. Empty, malformed,
// infinite or NaN text gives nullopt.
std::optional<double> decimal(const QString& text) {
  bool ok = false;
  const double value = QLocale::c().toDouble(text, &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Each field passes its current value as the default, so a missing value leaves that field as it
// already was.
void readBounds(const RegSection& section, StartupSettings::Bounds& bounds) {
  bounds.top = section.readInteger("Top", bounds.top);
  bounds.left = section.readInteger("Left", bounds.left);
  bounds.width = section.readInteger("Width", bounds.width);
  bounds.height = section.readInteger("Height", bounds.height);
  bounds.state = section.readBoolean("State", bounds.state);
}

}  // namespace

StartupSettings StartupSettings::defaults(QSize screen, const QString& programFolder) {
  StartupSettings settings;
  // The window is half the screen at the origin and maximised; for example, 1920×1080 gives a
  // width of 960 and a height of 540.
  settings.fullScreen = {0, 0, screen.width() / 2, screen.height() / 2, true};
  settings.soundFile = QDir(programFolder).filePath(QStringLiteral("Sample.mid"));
  return settings;
}

StartupSettings StartupSettings::load(RegStore& store, QSize screen, const QString& programFolder) {
  StartupSettings s = defaults(screen, programFolder);
  RegSection general(store, "Default");
  RegSection slideShow(store, "SlideShow");
  RegSection sound(store, "Sound");
  RegSection display(store, "Display");

  s.reportErrors = general.readBoolean("ReportErrors", s.reportErrors);
  s.progressKbValue =
      RegSection(store, "File Types").readInteger("ProgressKbValue", s.progressKbValue);
  s.fit1 = general.readBoolean("Fit1", s.fit1);
  s.fitAllImages = general.readBoolean("FitAllImages", s.fitAllImages);
  s.fsFit1 = general.readBoolean("FS_Fit1", s.fsFit1);
  s.fsFitAllImages = general.readBoolean("FS_FitAllImages", s.fsFitAllImages);
  s.ssShrinkLarge = slideShow.readBoolean("ss_ShrinkLarge", s.ssShrinkLarge);
  s.ssFitAllImages = slideShow.readBoolean("ss_FitAllImages", s.ssFitAllImages);
  readBounds(RegSection(store, "Full Screen"), s.fullScreen);
  readBounds(RegSection(store, "Main Form"), s.mainForm);

  RegSection conversions(store, "Conversions");
  s.convertTo = conversions.readInteger("ConvertTo", s.convertTo);
  s.useSaveFolder = conversions.readBoolean("Use Save Folder", s.useSaveFolder);
  // The value name ends in a blank.
  s.saveAllFilesTo =
      RegSection(store, "Default\\Folders").readString("Save All Files To ", s.saveAllFilesTo);

  s.audioMode = sound.readInteger("AudioMode", s.audioMode);
  s.showSound = sound.readBoolean("ShowSound", s.showSound);
  s.soundFile = sound.readString("SoundFile", s.soundFile);
  // This keeps showSound false without a sound file. Only a stored empty SoundFile can reach this,
  // because a missing one keeps the Sample.mid default.
  if (s.soundFile.isEmpty()) s.showSound = false;

  s.fileListWidth = RegSection(store, "FileList").readInteger("Width", s.fileListWidth);
  s.statusBar = RegSection(store, "ScreenSetUp").readBoolean("Bar1", s.statusBar);

  s.useDisplaySettings = display.readBoolean("UDS", s.useDisplaySettings);
  // The defaults are given as text, so a missing value goes through the same parse as a stored
  // one.
  const auto brightness = decimal(display.readString("Bright", QStringLiteral("0.0")));
  const auto contrast = decimal(display.readString("Contrast", QStringLiteral("1.0")));
  const auto gamma = decimal(display.readString("Gamma", QStringLiteral("1.0")));
  // All or nothing: for example, Bright "0.2" with Contrast "abc" leaves brightness at 0.0 as
  // well, so the three values never mix stored and default numbers.
  if (brightness && contrast && gamma) {
    s.brightness = *brightness;
    s.contrast = *contrast;
    s.gamma = *gamma;
  }
  s.cdp = display.readInteger("CDP", s.cdp);

  // This write is why load takes a non-const store; it runs on every start, before the file info
  // mask is read.
  RegSection(store, "Session").writeInteger("New File", 0);
  s.fileInfoMask = loadFileInfoMask(store);
  return s;
}

}  // namespace ovsettings
