/*
 * Holds the title's mode bits, read from the Default section under the value its names give, with
 * their default mode when none is stored. Each set() writes the bits straight back, and save()
 * returns the store's result.
 */
#include "documents/title_mode.h"

#include "settings/reg_store.h"

namespace ovdocs {
namespace {

const QString kSection = QStringLiteral("Default");

}  // namespace

TitleMode::TitleMode(ovsettings::RegStore& store, const TitleNames& names)
    : store_(store),
      names_(names),
      bits_(store.readDword(ovsettings::RegStore::sectionPath(kSection),
                            QString::fromLatin1(names.modeValue), names.defaultMode)) {}

void TitleMode::set(quint32 bit, bool on) {
  bits_ = withTitleBit(bits_, bit, on);
  save();
}

bool TitleMode::save() {
  return store_.writeDword(ovsettings::RegStore::sectionPath(kSection),
                           QString::fromLatin1(names_.modeValue), bits_);
}

}  // namespace ovdocs
