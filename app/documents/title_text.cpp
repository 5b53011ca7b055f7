/*
 * Builds the title line's text from a slot's description or file name, adds a bit to the title
 * mode word while keeping the two case bits apart, and picks the title's alignment by whether its
 * text fits.
 */
#include "documents/title_text.h"

namespace ovdocs {
namespace {

// "photo.jpg" → "photo"; a leading dot starts a name, not an extension.
QString withoutExtension(const QString& path) {
  // nameStart is one past the last slash. For "a/b.c" it is 2 and the dot at 3 lies after it, so
  // the dot is cut. For "a/.rc" the dot sits at nameStart, so the name is kept whole.
  const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  return dot > nameStart ? path.left(dot) : path;
}

}  // namespace

QString titleText(const QString& fileName, const QString& description, quint32 mode) {
  if (fileName.isEmpty()) return {};
  QString text = description;
  if (text.isEmpty()) {
    text = mode & kTitleShowPath ? fileName : fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    if (!(mode & kTitleShowExtension)) text = withoutExtension(text);
  }
  // Upper case wins should both case bits ever be set.
  if (mode & kTitleUpperCase) return text.toUpper();
  if (mode & kTitleLowerCase) return text.toLower();
  return text;
}

quint32 withTitleBit(quint32 mode, quint32 bit, bool on) {
  if (!on) return mode & ~bit;
  if (bit & kTitleUpperCase) mode &= ~quint32{kTitleLowerCase};
  if (bit & kTitleLowerCase) mode &= ~quint32{kTitleUpperCase};
  return mode | bit;
}

Qt::Alignment titleAlignment(int textWidth, int labelWidth) {
  // Equal widths are centred; only text wider than the label goes left.
  return (textWidth > labelWidth ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
}

}  // namespace ovdocs
