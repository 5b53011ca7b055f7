/*
 * Reads and writes the crop window's settings as one fixed-length, little-endian binary value
 * through a RegStore. Loading fetches the raw bytes and decodes each field at its offset. An
 * out-of-range unit falls back to pixels, and a bad aspect number falls back to 0. Saving
 * zero-fills a buffer of the same length, encodes each field at the same offsets and writes it
 * back. The two helpers move a double through its 64-bit pattern, so the stored bytes do not
 * depend on the host's byte order.
 */
#include "edit/crop_settings.h"

#include <QByteArray>
#include <QtEndian>
#include <cmath>
#include <cstring>

#include "settings/reg_store.h"

namespace ovedit {
namespace {

// Field offsets of the stored value.
constexpr int kUnitAt = 0;
// Bytes 4 to 6 hold one flag each, and byte 7 is never written. The doubles therefore sit at 8 and
// 16, and 16 + 8 gives the 24-byte length.
constexpr int kFixedAspectAt = 4;
constexpr int kAdjustResolutionAt = 5;
constexpr int kFitToWindowAt = 6;
constexpr int kAspectWidthAt = 8;
constexpr int kAspectHeightAt = 16;

// The bits are copied with memcpy rather than through a pointer cast, because `at` points into a
// byte buffer with no alignment for a double.
double readDouble(const uchar* at) {
  const quint64 bits = qFromLittleEndian<quint64>(at);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void writeDouble(uchar* at, double value) {
  quint64 bits;
  std::memcpy(&bits, &value, sizeof bits);
  qToLittleEndian(bits, at);
}

// Anything a spin box with a minimum of 0 could not have shown becomes 0.
double aspectValue(double stored) {
  // A NaN fails both tests. For example, -1.5 and infinity become 0, while 2.5 is kept.
  return std::isfinite(stored) && stored >= 0 ? stored : 0;
}

}  // namespace

CropSettings loadCropSettings(const ovsettings::RegStore& store) {
  uchar bytes[CropSettings::kLength];
  // A failed read returns the defaults: pixels, every flag off and both aspects 0.
  if (!store.readBinary(kCropSettingsKey, kCropSettingsValue, bytes, sizeof bytes)) return {};
  CropSettings settings;
  const quint32 unit = qFromLittleEndian<quint32>(bytes + kUnitAt);
  // The units are 0 to 4, so a stored 5 or any larger index reads as pixels.
  settings.unit = unit < quint32{kCropUnitCount} ? static_cast<CropUnit>(unit) : CropUnit::kPixels;
  settings.fixedAspect = bytes[kFixedAspectAt] != 0;
  settings.adjustResolution = bytes[kAdjustResolutionAt] != 0;
  settings.fitToWindow = bytes[kFitToWindowAt] != 0;
  settings.aspectWidth = aspectValue(readDouble(bytes + kAspectWidthAt));
  settings.aspectHeight = aspectValue(readDouble(bytes + kAspectHeightAt));
  return settings;
}

bool saveCropSettings(ovsettings::RegStore& store, const CropSettings& settings) {
  // Starting from all zeros is what keeps byte 7 zero, since no field writes it.
  QByteArray value(CropSettings::kLength, '\0');
  auto* bytes = reinterpret_cast<uchar*>(value.data());
  qToLittleEndian(static_cast<quint32>(settings.unit), bytes + kUnitAt);
  bytes[kFixedAspectAt] = settings.fixedAspect ? 1 : 0;
  bytes[kAdjustResolutionAt] = settings.adjustResolution ? 1 : 0;
  bytes[kFitToWindowAt] = settings.fitToWindow ? 1 : 0;
  writeDouble(bytes + kAspectWidthAt, settings.aspectWidth);
  writeDouble(bytes + kAspectHeightAt, settings.aspectHeight);
  return store.writeBinary(kCropSettingsKey, kCropSettingsValue, value);
}

}  // namespace ovedit
