// The first sight of the picture the program starts with: the file decoded at a reduced size
// that still covers the window (a JPEG at 1/2, 1/4 or 1/8 of its size, which is much faster),
// shown while the whole picture loads. It is only drawn: no slot holds it, so no command
// acts on it.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace ovdocs {

struct StartPreview {
  QImage image;  // null for a file that is no JPEG, or of a depth not previewed (24, 8 bits)
  QSize original;  // the whole picture's size, which the preview stands for
};

// The reduced picture of `file`'s first page for an area of at least `area`.
StartPreview startPreview(const QString& file, QSize area);

}  // namespace ovdocs
