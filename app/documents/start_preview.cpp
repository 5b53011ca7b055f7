/*
 * Builds a quick first picture of a JPEG. The file's info is read, only a JPEG is loaded at a size
 * reduced for `area`, and its uncompressed 24- or 8-bit DIB is copied into a QImage that is
 * returned with the full size from that info. Any earlier failure clears the engine's errors and
 * returns an empty result; a DIB of another kind gives a null image with the size.
 */
#include "documents/start_preview.h"

#include <QFile>

#include "ovengine/ovengine.h"

namespace ovdocs {

StartPreview startPreview(const QString& file, QSize area) {
  const QByteArray name = QFile::encodeName(file);
  OV_IMAGE_INFO info{};
  int32_t format = 0;
  OV_IMAGE image = 0;
  // Only a JPEG decodes faster reduced; any other file would be loaded twice.
  if (IG_info_get(name.constData(), &format, nullptr, &info) > 0 || format != IG_FORMAT_JPG ||
      OV_load_file_reduced(name.constData(), area.width(), area.height(), &image) > 0 || !image) {
    IG_error_clear();
    if (image) IG_image_delete(image);
    return {};
  }
  QImage preview;
  OV_BITMAPINFOHEADER* dib = nullptr;
  if (IG_image_DIB_pntr_get(image, &dib) == 0 && dib && dib->biCompression == 0 &&
      (dib->biBitCount == 24 || dib->biBitCount == 8)) {
    const int width = dib->biWidth;
    const int height = std::abs(dib->biHeight);
    // An 8-bit DIB whose biClrUsed is 0 has 256 palette entries, and the rows start after them.
    const int colours = dib->biBitCount == 8 ? (dib->biClrUsed ? int(dib->biClrUsed) : 256) : 0;
    const auto* palette = reinterpret_cast<const uchar*>(dib) + dib->biSize;
    const uchar* rows = palette + 4 * colours;
    const qsizetype stride = ((qsizetype(width) * dib->biBitCount + 31) / 32) * 4;
    const QImage wrapped(rows, width, height, stride,
                         dib->biBitCount == 24 ? QImage::Format_BGR888 : QImage::Format_Indexed8);
    // Copied because wrapped points into the engine's image, which is deleted before returning.
    preview = wrapped.copy();
    if (colours) {
      QList<QRgb> table;
      for (int i = 0; i < colours; ++i)
        table << qRgb(palette[4 * i + 2], palette[4 * i + 1], palette[4 * i]);
      preview.setColorTable(table);
    }
    // Rows are stored bottom-up.
    if (dib->biHeight > 0) preview.mirror(false, true);
  }
  IG_image_delete(image);
  return {preview, QSize(info.width, info.height)};
}

}  // namespace ovdocs
