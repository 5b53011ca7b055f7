// The title line's text: the slot's description or its file name, shaped by the title mode.
#pragma once

#include <QString>
#include <QtGlobal>

namespace ovdocs {

// Bits of the title mode word; 0x40 belongs to the view background colour.
enum TitleBit : quint32 {
  kTitleShown = 0x1,
  kTitleCustomFont = 0x2,
  kTitleUpperCase = 0x4,
  kTitleLowerCase = 0x8,
  kTitleShowPath = 0x10,
  kTitleShowExtension = 0x20,
  kCustomViewColour = 0x40,
};
inline constexpr quint32 kDefaultTitleMode = 49;  // shown, with folder and extension

// The description when it is not empty (used whole), otherwise the file name without its
// folder unless kTitleShowPath and without its extension unless kTitleShowExtension; then
// upper or lower case. An empty file name gives an empty title.
QString titleText(const QString& fileName, const QString& description, quint32 mode);

// `mode` with `bit` set or cleared; setting upper case clears lower case and the reverse.
quint32 withTitleBit(quint32 mode, quint32 bit, bool on);

// Left when the text does not fit the label, centred otherwise.
Qt::Alignment titleAlignment(int textWidth, int labelWidth);

}  // namespace ovdocs
