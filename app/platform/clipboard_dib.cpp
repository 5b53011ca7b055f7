/*
 * Converts between packed DIBs and Qt images for the clipboard. putClipboardDib first tests the
 * bytes by reading them as an image. It then puts the raw bytes under the private type and the
 * image for other programs. clipboardDib prefers the private bytes and otherwise builds a 24-bit
 * DIB from the clipboard's image.
 */
#include "platform/clipboard_dib.h"

#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QtEndian>

namespace ovplatform {
namespace {

constexpr int kInfoHeaderSize = 40;

// The DIB behind a file header, for Qt's BMP reader.
QImage imageOfDib(const QByteArray& dib) {
  if (dib.size() < kInfoHeaderSize) return {};
  const auto* bytes = reinterpret_cast<const uchar*>(dib.constData());
  const quint32 headerSize = qFromLittleEndian<quint32>(bytes);
  // A header shorter than the 12-byte core form, or longer than the data, cannot be read.
  if (headerSize < 12 || headerSize > static_cast<quint32>(dib.size())) return {};
  const int bits = qFromLittleEndian<quint16>(bytes + (headerSize == 12 ? 10 : 14));
  const quint32 used = headerSize >= 36 ? qFromLittleEndian<quint32>(bytes + 32) : 0;
  if (used > 256) return {};
  // With no colour count given, depths up to 8 bits carry a full palette: 8 bits give 256 entries
  // and 4 give 16; deeper pictures have none.
  const quint32 entries = used ? used : bits <= 8 ? 1u << bits : 0;
  // The pixel offset counts the 14-byte file header, the info header and the palette, at 3 bytes
  // an entry for core headers and 4 otherwise: a 40-byte header with 256 entries gives 14 + 40 +
  // 1024 = 1078.
  const quint32 offset = 14 + headerSize + entries * (headerSize == 12 ? 3 : 4);
  QByteArray file(14, '\0');
  file[0] = 'B';
  file[1] = 'M';
  qToLittleEndian<quint32>(static_cast<quint32>(14 + dib.size()), file.data() + 2);
  qToLittleEndian<quint32>(offset, file.data() + 10);
  return QImage::fromData(file + dib, "BMP");
}

QByteArray dibOfImage(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_RGB888);
  if (image.isNull()) return {};
  // Each row is padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and is rounded up to
  // 16.
  const qsizetype stride = (static_cast<qsizetype>(image.width()) * 3 + 3) & ~qsizetype{3};
  QByteArray dib(kInfoHeaderSize + stride * image.height(), '\0');
  char* h = dib.data();
  qToLittleEndian<quint32>(kInfoHeaderSize, h);
  qToLittleEndian<qint32>(image.width(), h + 4);
  qToLittleEndian<qint32>(image.height(), h + 8);
  qToLittleEndian<quint16>(1, h + 12);
  qToLittleEndian<quint16>(24, h + 14);
  qToLittleEndian<quint32>(static_cast<quint32>(stride * image.height()), h + 20);
  qToLittleEndian<qint32>(image.dotsPerMeterX(), h + 24);
  qToLittleEndian<qint32>(image.dotsPerMeterY(), h + 28);
  for (int y = 0; y < image.height(); ++y) {
    const uchar* rgb = image.constScanLine(y);
    // Rows are written bottom-up, and each pixel's red and blue bytes are swapped into BGR order.
    auto* bgr = reinterpret_cast<uchar*>(h + kInfoHeaderSize + stride * (image.height() - 1 - y));
    for (int x = 0; x < image.width(); ++x) {
      bgr[x * 3] = rgb[x * 3 + 2];
      bgr[x * 3 + 1] = rgb[x * 3 + 1];
      bgr[x * 3 + 2] = rgb[x * 3];
    }
  }
  return dib;
}

}  // namespace

bool putClipboardDib(QClipboard& clipboard, const QByteArray& dib) {
  const QImage image = imageOfDib(dib);
  if (image.isNull()) return false;
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kDibMimeType), dib);
  data->setImageData(image);
  clipboard.setMimeData(data);
  return true;
}

QByteArray clipboardDib(const QClipboard& clipboard) {
  const QMimeData* data = clipboard.mimeData();
  if (!data) return {};
  if (data->hasFormat(QString::fromLatin1(kDibMimeType)))
    return data->data(QString::fromLatin1(kDibMimeType));
  if (!data->hasImage()) return {};
  return dibOfImage(qvariant_cast<QImage>(data->imageData()));
}

bool clipboardHasDib(const QClipboard& clipboard) {
  const QMimeData* data = clipboard.mimeData();
  return data && (data->hasFormat(QString::fromLatin1(kDibMimeType)) || data->hasImage());
}

}  // namespace ovplatform
