/*
 * Counts the distinct colours of a picture for "Color Count...". 24-bit rasters mark each pixel's
 * value in a 2^24-bit set. Palette rasters mark the indices used, look up those entries and count
 * the distinct RGB values among them. A failed row read makes the count 0, and so do depths other
 * than 1, 4, 8 and 24.
 */
#include "edit/color_count.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <bitset>
#include <memory>
#include <vector>

#include "ovengine/ovengine.h"

namespace ovedit {
namespace {

qint64 countTrueColours(OV_IMAGE image, int height) {
  int32_t size = 0;
  if (IG_DIB_raster_size_get(image, OV_AREA_FORMAT, &size) != 0 || size <= 0) return 0;
  std::vector<uint8_t> row(static_cast<size_t>(size));
  // One bit per 24-bit colour: 2 MB, counted once at the end.
  auto seen = std::make_unique<std::bitset<1 << 24>>();
  for (int y = 0; y < height; ++y) {
    if (IG_DIB_raster_get(image, y, row.data(), OV_AREA_FORMAT) != 0) return 0;
    // Only whole triplets are read: i + 2 < size stops before a partial one at the row's end.
    for (size_t i = 0; i + 2 < row.size(); i += 3)
      seen->set(size_t{row[i]} | size_t{row[i + 1]} << 8 | size_t{row[i + 2]} << 16);
  }
  return static_cast<qint64>(seen->count());
}

qint64 countPaletteColours(OV_IMAGE image, int height, int bits) {
  int32_t size = 0;
  if (IG_DIB_raster_size_get(image, OV_AREA_FORMAT, &size) != 0 || size <= 0) return 0;
  std::vector<uint8_t> row(static_cast<size_t>(size));
  std::bitset<256> used;
  for (int y = 0; y < height; ++y) {
    if (IG_DIB_raster_get(image, y, row.data(), OV_AREA_FORMAT) != 0) return 0;
    for (const uint8_t index : row) used.set(index);
  }
  std::vector<uint32_t> colours;
  // Indices at or past 2^bits are never looked up, even when a row byte marked them.
  for (int index = 0; index < (1 << bits); ++index) {
    if (!used[static_cast<size_t>(index)]) continue;
    OV_RGB c{};
    IG_palette_entry_get(image, index, &c);
    colours.push_back(uint32_t{c.b} | uint32_t{c.g} << 8 | uint32_t{c.r} << 16);
  }
  std::sort(colours.begin(), colours.end());
  // e.g. entries 3 and 7 that are both white pack to one value, so sort and unique count them
  // once.
  return std::unique(colours.begin(), colours.end()) - colours.begin();
}

}  // namespace

qint64 CountColors(OV_IMAGE image) {
  if (!IG_image_is_valid(image)) return 0;
  int32_t height = 0, bits = 0;
  IG_image_dimensions_get(image, nullptr, &height, &bits);
  if (bits == 1 || bits == 4 || bits == 8) return countPaletteColours(image, height, bits);
  if (bits == 24) return countTrueColours(image, height);
  return 0;
}

QString colorCountMessage(const QString& file, qint64 count) {
  QLocale grouped = QLocale::c();
  grouped.setNumberOptions(QLocale::DefaultNumberOptions);  // the C locale omits the commas
  return QStringLiteral("The image \"%1\" has %2 unique colors.")
      .arg(QFileInfo(file).fileName(), grouped.toString(count));
}

}  // namespace ovedit
