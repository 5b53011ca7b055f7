// The 16 custom colours of the colour dialogs, kept in "color.lst" in the program's writable
// folder as lines "ColorA=FFFFFF" to "ColorP=…", each colour in hexadecimal 0x00BBGGRR.
#pragma once

#include <QString>
#include <array>

namespace ovsettings {

class ColorList {
 public:
  static constexpr int kCount = 16;
  static constexpr quint32 kWhite = 0xFFFFFF;

  // Every colour white, as when there is no file.
  ColorList() { colours_.fill(kWhite); }

  // "color.lst" in $ORVIX_PROGRAM_DIR, else in $XDG_DATA_HOME/orvixview.
  static QString filePath();

  // The colours of the file. A missing file gives all white; lines that do not name one of
  // the 16 colours or hold no hexadecimal colour are skipped and leave theirs white.
  static ColorList load(const QString& path);
  // Replaces the file atomically, creating its folder when needed.
  bool save(const QString& path) const;

  quint32 colour(int index) const { return colours_.at(static_cast<size_t>(index)); }
  void setColour(int index, quint32 colour) { colours_.at(static_cast<size_t>(index)) = colour; }

  bool operator==(const ColorList&) const = default;

 private:
  std::array<quint32, kCount> colours_;
};

}  // namespace ovsettings
