// The slide show's options, kept as one 32-byte record.
#pragma once

#include <QtGlobal>
#include <type_traits>

#include "settings/vorn_reg_section.h"

namespace ovsettings {

class RegStore;

#pragma pack(push, 1)
struct SlideShowRecord {
  static constexpr qint32 kLength = 32;
  static constexpr quint32 kMagic = 0x1BC819DF;
  static constexpr double kDefaultDelay = 2.5;
  static constexpr double kMaxDelay = 2147483.647;  // the longest a millisecond timer runs

  // Flags. Exactly one of the fit modes and one of the sound choices is set.
  static constexpr quint32 kFitAll = 0x1;
  static constexpr quint32 kActualSize = 0x2;
  static constexpr quint32 kShrinkFit = 0x4;
  static constexpr quint32 kFullScreen = 0x10;
  static constexpr quint32 kContinuous = 0x20;
  static constexpr quint32 kChangeBackground = 0x40;
  static constexpr quint32 kRandomOrder = 0x80;
  static constexpr quint32 kDisableScreenSaver = 0x100;
  static constexpr quint32 kNoSound = 0x200;
  static constexpr quint32 kPlayMidi = 0x400;
  static constexpr quint32 kPlayMp3 = 0x800;
  static constexpr quint32 kUseTransitions = 0x1000;
  static constexpr quint32 kRandomTransitions = 0x2000;

  qint32 length = kLength;
  quint32 magic = kMagic;
  quint32 flags = 0x3384;
  quint32 transitions = 0x0FE7FFFF;  // one bit per transition
  qint32 granularity = 6;            // pixels
  qint32 transitionTime = 500;       // milliseconds
  double delay = kDefaultDelay;      // seconds between slides
};
#pragma pack(pop)
static_assert(sizeof(SlideShowRecord) == SlideShowRecord::kLength);
static_assert(std::is_trivially_copyable_v<SlideShowRecord>);

inline constexpr VORN_REG_SECTION kSlideShowLocation = productValue("SlideShow", "foldershow");

// The stored record; a missing one, or one of another length or magic, gives the default
// record. A delay no millisecond timer can run (negative, too long, not a number) becomes the
// default delay.
SlideShowRecord loadSlideShow(const RegStore& store);
bool saveSlideShow(RegStore& store, const SlideShowRecord& record);

}  // namespace ovsettings
