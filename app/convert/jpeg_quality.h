// The JPEG quality of a save ("JPG Save Properties"), as plain logic: the bar and the number
// box follow each other, the stored default comes in, a ticked "Save As Default Value" is
// written whether the dialog closes with OK or Cancel, and OK hands the quality to the
// engine.
#pragma once

#include <QString>

namespace ovsettings {
class RegStore;
}

namespace ovconvert {

// A picture still as it was loaded from its JPEG file can be written as a copy of that file,
// without a second loss of quality.
struct JpegCopy {
  bool offered = false;  // the dialog shows "Keep original JPEG data (no recompression)"
  bool chosen = false;   // ticked when the dialog closed with OK
};

class JpegQuality {
 public:
  static constexpr int kDefault = 100;

  // The bar and the box start at "Default"/"Jpeg_Level" (100 when missing).
  explicit JpegQuality(ovsettings::RegStore& store);

  int bar() const { return bar_; }
  const QString& text() const { return text_; }
  bool saveAsDefault() const { return save_default_; }

  // The bar moved: the box shows its position.
  void setBar(int position);
  // Typing: a whole number from 1 to 100 moves the bar; other text leaves it.
  void setText(const QString& text);
  // Leaving the box: above 100 becomes "100", below 0 "0", and the bar follows; text that is
  // no number is left alone.
  void leaveText();
  // The keys the box takes: digits, "." and backspace.
  static bool acceptsKey(QChar key, bool backspace);
  void setSaveAsDefault(bool on) { save_default_ = on; }

  // The dialog closes: a ticked default is written either way; OK gives the quality to the
  // engine for the next save (and control 533 is set to 0 after it).
  void close(bool ok);

 private:
  ovsettings::RegStore& store_;
  int bar_ = kDefault;
  QString text_;
  bool save_default_ = false;
};

}  // namespace ovconvert
