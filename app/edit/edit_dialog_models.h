// What the edit dialogs show and hand back, without widgets: their items, ranges, defaults and
// the rules that tie their controls together.
#pragma once

#include <QString>
#include <QStringList>
#include <utility>

#include "edit/edit_choices.h"

namespace ovedit {

// A track bar and its number box over one value.
struct ValueRange {
  int minimum = 0;
  int maximum = 0;
  int tick = 1;  // tick marks every so many steps
};

// The three colour reductions: " Color Dithering " items and one value.
class ReduceColorModel {
 public:
  explicit ReduceColorModel(int bits);  // 1, 4 or 8

  int bits() const { return bits_; }
  QString caption() const;  // "Reduce Image Color (4 bpp)"
  QStringList items() const;
  int item() const { return item_; }
  // Chooses an item (from 0): the 4-bit "&Diffuse" turns the value into a threshold and
  // "Optimi&zed" turns it back into a colour count.
  void choose(int item);
  QString valueLabel() const { return label_; }
  ValueRange range() const { return range_; }
  bool valueEnabled() const;
  int value() const { return value_; }
  void setValue(int value);
  ReduceChoice choice() const;

 private:
  ReduceMethod method() const;

  int bits_;
  int item_ = 0;
  QString label_;
  ValueRange range_;
  int value_ = 0;
};

// The eight compass points of the emboss and motion directions, passed as 1 to 8.
QStringList compassNames();

// The effects dialog: one page's values, opening at its defaults.
class EffectModel {
 public:
  explicit EffectModel(EffectPage page);

  EffectPage page() const { return choice_.page; }
  // The page's name, also the dialog's caption: "Blur", "Diffuse", "Emboss", ...
  QString caption() const;
  static QString caption(EffectPage page);

  void setBlurSize(int size) { choice_.blurSize = size; }
  void setDiffuseLevel(int level) { choice_.diffuseLevel = level; }
  // Emboss: the controls open at 3.00, yet 2.0 is applied until one of them is changed.
  static constexpr double kEmbossShown = 3.0;
  void setEmbossDirection(int direction);
  void setEmbossLevel(double level);
  double embossLevelShown() const { return emboss_touched_ ? choice_.embossDepth : kEmbossShown; }
  void setTwist(int turn, int size) {
    choice_.twistTurn = turn;
    choice_.twistSize = size;
  }
  void setPosterize(int levels, int channels) {
    choice_.posterizeLevels = levels;
    choice_.posterizeChannels = channels;
  }
  // Motion: 2-15 along the axes, 3-22 along the diagonals; a new direction clamps the length.
  void setMotionDirection(int direction);
  void setMotionLength(int length);
  static ValueRange motionRange(int direction);

  const EffectChoice& choice() const { return choice_; }

 private:
  EffectChoice choice_;
  bool emboss_touched_ = false;
};

// "Add Noise": "Sigma" only means something for Gaussian noise.
struct NoiseModel {
  NoiseChoice choice;
  bool sigmaEnabled() const { return choice.type == 1; }
  static QStringList types() { return {"Linear", "Gaussian"}; }
  static QStringList channelNames() { return {"Red ", "Green", "Blue", "All"}; }
  static int channelMask(int item) { return item == 3 ? 7 : 1 << item; }
};

// "Pixel Fix": "Keep Values The Same" copies either size into the other.
struct PixelFixModel {
  PixelFixChoice choice;
  bool keepSame = true;
  void setWidth(int width);
  void setHeight(int height);
};

// "Smooth Image" and "Sharpen Image".
struct FactorModel {
  bool sharpen = false;
  int factor = 1;
  QString caption() const { return sharpen ? "Sharpen Image" : "Smooth Image"; }
  int maximum() const { return sharpen ? 5 : 4; }
};

}  // namespace ovedit
