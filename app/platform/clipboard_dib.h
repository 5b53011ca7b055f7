// The system clipboard as packed DIBs (info header, palette, bottom-up rows), the form in
// which the engine moves pictures. The program's own copies travel under a private type as
// well, so that they come back exactly (palette and depth); pictures from other programs are
// taken as 24-bit colour.
#pragma once

#include <QByteArray>

class QClipboard;

namespace ovplatform {

inline constexpr char kDibMimeType[] = "application/x-orvix-dib";

// Puts the picture on the clipboard, for other programs as an image too; false when the bytes
// are no picture.
bool putClipboardDib(QClipboard& clipboard, const QByteArray& dib);
// The clipboard's picture; empty when there is none.
QByteArray clipboardDib(const QClipboard& clipboard);
bool clipboardHasDib(const QClipboard& clipboard);

}  // namespace ovplatform
