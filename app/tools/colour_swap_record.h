// The colour swap palette's ("Replace Color") options, kept as one 56-byte record "Last" in
// the "ColorSwap" key of the product key. The palette reads it when it is created and writes
// it when it is destroyed.
#pragma once

#include <QtGlobal>
#include <algorithm>
#include <type_traits>

#include "settings/vorn_reg_section.h"

namespace ovsettings {
class RegStore;
}

namespace ovtools {

#pragma pack(push, 1)
struct ColourSwapRecord {
  static constexpr qint32 kLength = 56;
  static constexpr qint32 kVersion = 91202;

  // Channel selectors of the "Color Range" dialog; the library takes them as they are.
  static constexpr qint32 kAllChannels = 8;
  static constexpr qint32 kRed = 1;
  static constexpr qint32 kGreen = 2;
  static constexpr qint32 kBlue = 4;

  static constexpr double kMinThreshold = 1;
  static constexpr double kMaxThreshold = 255;
  static constexpr double kDefaultThreshold = 5;
  static constexpr qint32 kMinBrushSize = 1;
  static constexpr qint32 kMaxBrushSize = 200;
  static constexpr qint32 kUnusedValue = 20;
  static constexpr int kMemoryButtons = 4;

  qint32 length = kLength;
  qint32 version = kVersion;
  quint32 replaceColour = 0x008080;  // olive, 0x00BBGGRR: what matching pixels become
  quint32 targetColour = 0xFFFFFF;   // white: the colour that is matched
  double threshold = kDefaultThreshold;
  qint32 channels = kAllChannels;
  qint32 unused[3] = {kUnusedValue, kUnusedValue, kUnusedValue};  // the palette never reads them
  qint32 brushSize = 20;
  qint32 shape = 1;  // 1 ellipse, 0 rectangle
  quint8 invert = 0;
  quint8 padding[3] = {0, 0, 0};
  // The threshold memory buttons in stored order: "2", "1", "4", "3".
  quint8 memory[kMemoryButtons] = {25, 20, 35, 30};

  bool ellipse() const { return shape != 0; }
  void setEllipse(bool on) { shape = on ? 1 : 0; }
  bool inverted() const { return invert != 0; }
  void setInverted(bool on) { invert = on ? 1 : 0; }

  // The stored value of memory button `button` (1 … 4, its caption), and storing the
  // current threshold in it (a right click on the button).
  int memoryButton(int button) const { return memory[memoryIndex(button)]; }
  void setMemoryButton(int button, int value) {
    memory[memoryIndex(button)] = static_cast<quint8>(std::clamp(value, 1, 255));
  }

  // The stored record with every value brought into its control's range: colours keep their
  // low 24 bits, the threshold becomes a whole number from 1 to 255 (the default when it is
  // not a number), an unknown channel selector means all channels, the brush size is
  // clamped to 1 … 200, shape and invert read as 0 or 1 and a memory button below 1 holds 1.
  // A missing record, or one of another length or version, gives the default record.
  static ColourSwapRecord load(const ovsettings::RegStore& store);
  // Writes the palette's values with the fixed length, version, unused values and padding.
  bool save(ovsettings::RegStore& store) const;

 private:
  // Buttons "1" and "2", and "3" and "4", are stored swapped.
  static int memoryIndex(int button) {
    Q_ASSERT(button >= 1 && button <= kMemoryButtons);
    return (button - 1) ^ 1;
  }
};
#pragma pack(pop)
static_assert(sizeof(ColourSwapRecord) == ColourSwapRecord::kLength);
static_assert(std::is_trivially_copyable_v<ColourSwapRecord>);

inline constexpr ovsettings::VORN_REG_SECTION kColourSwapLocation =
    ovsettings::productValue("ColorSwap", "Last");

}  // namespace ovtools
