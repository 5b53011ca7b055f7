/*
 * Builds the writable save formats once per process from the engine's format table, sorted by save
 * index, and derives from that one list the lookup by index and the picker's items. saveFormats()
 * fills a function-local static on its first call, and saveFormat() and formatPickerItems() read
 * only that list.
 */
#include "convert/save_formats.h"

#include <algorithm>

#include "ovengine/ovengine.h"

namespace ovconvert {
namespace {

std::vector<SaveFormat> fromEngine() {
  const OV_FORMAT_INFO* table = nullptr;
  const int count = OV_format_table(&table);
  std::vector<SaveFormat> formats;
  for (int i = 0; i < count; ++i) {
    const OV_FORMAT_INFO& f = table[i];
    // Entries the engine cannot write, and entries whose save index lies outside
    // 1..kSaveFormatCount, are dropped here, so load-only formats never reach the list.
    if (!f.can_write || f.save_index < 1 || f.save_index > kSaveFormatCount) continue;
    // The extension written is the first of the semicolon-separated list, e.g. "jpg;jpeg" gives
    // "jpg" and so ".jpg".
    const QString first = QString::fromLatin1(f.extensions).section(QLatin1Char(';'), 0, 0);
    const SaveRoute route = f.format == IG_FORMAT_JPG   ? SaveRoute::kJpeg
                            : f.format == IG_FORMAT_TIF ? SaveRoute::kTiff
                                                        : SaveRoute::kPlain;
    formats.push_back({f.save_index, QString::fromLatin1(f.save_caption), QLatin1Char('.') + first,
                       f.format, route});
  }
  std::sort(formats.begin(), formats.end(),
            [](const SaveFormat& a, const SaveFormat& b) { return a.index < b.index; });
  return formats;
}

}  // namespace

const std::vector<SaveFormat>& saveFormats() {
  static const std::vector<SaveFormat> formats = fromEngine();
  return formats;
}

const SaveFormat* saveFormat(int index) {
  const auto& formats = saveFormats();
  // Position index - 1 is taken as that index's entry, which holds only while the sorted list has
  // each index from 1 upward once.
  return index >= 1 && index <= static_cast<int>(formats.size()) ? &formats[index - 1] : nullptr;
}

QStringList formatPickerItems() {
  QStringList items{QStringLiteral("Original Format")};
  for (const SaveFormat& f : saveFormats()) {
    // The last "(" starts the pattern. The text before it is trimmed, which removes the caption's
    // own leading blank, and one blank is then put back in front. A caption without "(" is only
    // trimmed and prefixed.
    const qsizetype pattern = f.caption.lastIndexOf(QLatin1Char('('));
    items << (pattern < 0 ? f.caption : f.caption.left(pattern)).trimmed().prepend(QLatin1Char(' '));
  }
  return items;
}

}  // namespace ovconvert
