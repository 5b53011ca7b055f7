/*
 * Reads and writes the colour swap record as one raw block through the store. load throws away a
 * record of the wrong length or version and uses the defaults instead; otherwise it mends each
 * field into its control's range. save works on a copy, fixing the length, version, unused and
 * padding fields, so the palette's own record stays untouched.
 */
#include "tools/colour_swap_record.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "settings/reg_store.h"

namespace ovtools {
namespace {

// The swatches hold plain RGB colours; a high byte would name a palette entry instead.
constexpr quint32 kRgbMask = 0x00FFFFFF;

double thresholdPosition(double stored) {
  // NaN is checked first because std::clamp compares with it falsely and would let it through. For
  // example, 300.7 gives 255, 12.9 gives 12 and 0.5 gives 1.
  if (std::isnan(stored)) return ColourSwapRecord::kDefaultThreshold;
  // The track bar and the library both use whole numbers.
  return std::trunc(
      std::clamp(stored, ColourSwapRecord::kMinThreshold, ColourSwapRecord::kMaxThreshold));
}

bool knownChannels(qint32 channels) {
  return channels == ColourSwapRecord::kAllChannels || channels == ColourSwapRecord::kRed ||
         channels == ColourSwapRecord::kGreen || channels == ColourSwapRecord::kBlue;
}

}  // namespace

ColourSwapRecord ColourSwapRecord::load(const ovsettings::RegStore& store) {
  ColourSwapRecord r;
  if (!store.readRecord(kColourSwapLocation, r) || r.length != kLength || r.version != kVersion)
    return ColourSwapRecord{};
  r.replaceColour &= kRgbMask;
  r.targetColour &= kRgbMask;
  r.threshold = thresholdPosition(r.threshold);
  if (!knownChannels(r.channels)) r.channels = kAllChannels;
  r.brushSize = std::clamp(r.brushSize, kMinBrushSize, kMaxBrushSize);
  // Passing each field through its setter turns any nonzero shape or invert byte into 1.
  r.setEllipse(r.ellipse());
  r.setInverted(r.inverted());
  std::fill(std::begin(r.padding), std::end(r.padding), quint8{0});
  // Only the lower bound needs mending: a byte already tops out at 255, and a stored 0 becomes 1.
  for (quint8& value : r.memory) value = std::max<quint8>(value, 1);
  return r;
}

bool ColourSwapRecord::save(ovsettings::RegStore& store) const {
  ColourSwapRecord stored = *this;
  stored.length = kLength;
  stored.version = kVersion;
  std::fill(std::begin(stored.unused), std::end(stored.unused), kUnusedValue);
  std::fill(std::begin(stored.padding), std::end(stored.padding), quint8{0});
  return store.writeRecord(kColourSwapLocation, stored);
}

}  // namespace ovtools
