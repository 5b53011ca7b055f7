// A logical font description in the 60-byte layout the program stores: sizes and weight as
// 32-bit integers, style bytes, and a face name of at most 31 UTF-8 bytes and a NUL.
#pragma once

#include <QString>
#include <QtGlobal>
#include <type_traits>

namespace ovsettings {

#pragma pack(push, 1)
struct LogFont {
  static constexpr int kFaceSize = 32;
  static constexpr qint32 kWeightNormal = 400;
  static constexpr qint32 kWeightBold = 700;
  static constexpr quint8 kDefaultCharSet = 1;

  qint32 height = 0;  // negative: character height in pixels; positive: cell height
  qint32 width = 0;
  qint32 escapement = 0;   // tenths of a degree
  qint32 orientation = 0;  // tenths of a degree
  qint32 weight = kWeightNormal;
  quint8 italic = 0;
  quint8 underline = 0;
  quint8 strikeOut = 0;
  quint8 charSet = kDefaultCharSet;
  quint8 outPrecision = 0;
  quint8 clipPrecision = 0;
  quint8 quality = 0;
  quint8 pitchAndFamily = 0;
  char faceName[kFaceSize] = {};

  // Up to the first NUL, never past the array.
  QString faceNameText() const;
  // False, leaving the name as it was, when the name needs more than 31 bytes.
  bool setFaceName(const QString& name);
};
#pragma pack(pop)
static_assert(sizeof(LogFont) == 60);
static_assert(std::is_trivially_copyable_v<LogFont>);

}  // namespace ovsettings
