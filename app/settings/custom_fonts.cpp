/*
 * Reads and writes named fonts as raw 64-byte CustomFontRecord images in the Custom_Fonts section.
 */
#include "settings/custom_fonts.h"

#include "settings/reg_store.h"

namespace ovsettings {

std::optional<CustomFontRecord> readFont(const RegStore& store, const QString& name) {
  CustomFontRecord record;
  // readBinary is handed the record's address and its 64 bytes as the place to fill.
  if (!store.readBinary(RegStore::sectionPath(kCustomFontsSection), name, &record, sizeof record)) {
    return std::nullopt;
  }
  record.font.faceName[LogFont::kFaceSize - 1] = '\0';
  return record;
}

bool writeFont(RegStore& store, const QString& name, const LogFont& font, quint32 colour) {
  const CustomFontRecord record{font, colour};
  // The packed record's bytes are stored as they lie in memory: the font, then the colour.
  return store.writeBinary(RegStore::sectionPath(kCustomFontsSection), name,
                           QByteArray(reinterpret_cast<const char*>(&record), sizeof record));
}

bool createFontIfMissing(RegStore& store, const QString& name, const LogFont& font,
                         quint32 colour) {
  // The || stops at a font that can be read, which then stays as stored; only otherwise is the
  // given one written.
  return readFont(store, name) || writeFont(store, name, font, colour);
}

}  // namespace ovsettings
