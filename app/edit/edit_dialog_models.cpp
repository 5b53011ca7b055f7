/*
 * Holds the state of the reduce-colour, effects and pixel-fix dialogs apart from their widgets,
 * clamping each value as it is set. The reduce model maps the list item chosen for a bit depth to
 * a method. It also keeps the label, range and start value of its one number control. The effect
 * model keeps the emboss depth and the motion length in step with their directions. The pixel-fix
 * model can tie width and height together.
 */
#include "edit/edit_dialog_models.h"

#include <algorithm>
#include <array>

namespace ovedit {
namespace {

constexpr ValueRange kThreshold{0, 255, 16};

}  // namespace

// choose(0) selects the first item and, because label_ is still empty, sets up the first label and
// range.
ReduceColorModel::ReduceColorModel(int bits) : bits_(bits) { choose(0); }

QString ReduceColorModel::caption() const {
  return QStringLiteral("Reduce Image Color (%1 bpp)").arg(bits_);
}

QStringList ReduceColorModel::items() const {
  switch (bits_) {
    case 1: return {"&Gray", "&Average", "&Bayer", "&Diffuse", "&Halftone"};
    case 4: return {"Optimi&zed", "&Bayer", "&Diffuse"};
    default: return {"Optimi&zed", "&Median", "Most &Popular"};
  }
}

ReduceMethod ReduceColorModel::method() const {
  using enum ReduceMethod;
  switch (bits_) {
    // The array follows the order of items(), and choose has clamped item_ into it. For example,
    // item 2 at 1 bit is kBayer.
    case 1: return std::array{kGray, kAverage, kBayer, kDiffuse, kHalftone}[item_];
    case 4: return std::array{kOptimized, kBayer, kDiffuse}[item_];
    default: return std::array{kOptimized, kMedian, kPopular}[item_];
  }
}

void ReduceColorModel::choose(int item) {
  const int count = static_cast<int>(items().size());
  // label_ is empty only before the first call, so this marks the constructor's call.
  const bool first = label_.isEmpty();
  item_ = std::clamp(item, 0, count - 1);
  // At 1 and 8 bits, every method shares one control, set up once, so switching items keeps the
  // user's value. For example, 8 bits starts at 256 within 17 to 256.
  if (bits_ == 1) {
    if (first) {
      label_ = QStringLiteral("&Threshold Level");
      range_ = kThreshold;
      value_ = 128;
    }
    return;
  }
  if (bits_ == 8) {
    if (first) {
      label_ = QStringLiteral("&Maximum Colors In Image");
      range_ = {17, 256, 16};
      value_ = 256;
    }
    return;
  }
  // At 4 bits, Diffuse switches to a 0 to 255 threshold starting at 128, and Optimized to a colour
  // count of 8 to 16 starting at 16. Bayer leaves the label and range as they were, and
  // valueEnabled greys the control instead.
  const ReduceMethod m = method();
  if (m == ReduceMethod::kDiffuse) {
    label_ = QStringLiteral("Color &Threshold Level");
    range_ = kThreshold;
    value_ = 128;
  } else if (m == ReduceMethod::kOptimized) {
    label_ = QStringLiteral("&Maximum Colors In Image");
    range_ = {8, 16, 1};
    value_ = 16;
  }
}

bool ReduceColorModel::valueEnabled() const {
  const ReduceMethod m = method();
  return m != ReduceMethod::kBayer && m != ReduceMethod::kHalftone;
}

// The value is clamped to the current range. For example, 300 at 1 bit becomes 255, and 5 at 4-bit
// Optimized becomes 8.
void ReduceColorModel::setValue(int value) { value_ = std::clamp(value, range_.minimum, range_.maximum); }

ReduceChoice ReduceColorModel::choice() const { return {method(), value_}; }

QStringList compassNames() {
  return {"North", "North East", "East", "South East", "South", "South West", "West", "North West"};
}

EffectModel::EffectModel(EffectPage page) { choice_.page = page; }

QString EffectModel::caption(EffectPage page) {
  static const char* const kNames[] = {"Blur", "Diffuse", "Emboss", "Twist", "Posterize", "Motion"};
  // Indexed by the enumerator's value, so the names must stay in EffectPage order.
  return QString::fromLatin1(kNames[static_cast<int>(page)]);
}

QString EffectModel::caption() const { return caption(choice_.page); }

void EffectModel::setEmbossDirection(int direction) {
  choice_.embossDirection = std::clamp(direction, 1, 8);
  // The first direction change made before any level change replaces the depth with kEmbossShown.
  // Later direction changes leave the depth alone.
  if (!emboss_touched_) choice_.embossDepth = kEmbossShown;
  emboss_touched_ = true;
}

void EffectModel::setEmbossLevel(double level) {
  choice_.embossDepth = std::clamp(level, 1.0, 5.0);
  emboss_touched_ = true;
}

ValueRange EffectModel::motionRange(int direction) {
  // Odd directions 1, 3, 5 and 7 are North, East, South and West, and even ones are diagonals. For
  // example, direction 2 allows lengths 3 to 22, while direction 3 allows 2 to 15.
  const bool diagonal = direction % 2 == 0;  // North East, South East, ...
  return diagonal ? ValueRange{3, 22, 1} : ValueRange{2, 15, 1};
}

void EffectModel::setMotionDirection(int direction) {
  choice_.motionDirection = std::clamp(direction, 1, 8);
  // The length is clamped again for the new direction. For example, a length of 20 set at
  // direction 2 becomes 15 when the direction changes to 1.
  setMotionLength(choice_.motionLength);
}

void EffectModel::setMotionLength(int length) {
  const ValueRange r = motionRange(choice_.motionDirection);
  choice_.motionLength = std::clamp(length, r.minimum, r.maximum);
}

void PixelFixModel::setWidth(int width) {
  choice.width = std::clamp(width, 1, 10);
  // The height copies the width after clamping. For example, a width of 12 with keepSame gives 10
  // by 10.
  if (keepSame) choice.height = choice.width;
}

void PixelFixModel::setHeight(int height) {
  choice.height = std::clamp(height, 1, 10);
  if (keepSame) choice.width = choice.height;
}

}  // namespace ovedit
