/*
 * Keeps the title mode word in memory and writes it back to Default MS_Title_Mode on every set.
 */
#include "shell/title_mode.h"

#include "settings/reg_store.h"

namespace ovshell {
namespace {

const QString kSection = QStringLiteral("Default");
const QString kValue = QStringLiteral("MS_Title_Mode");

}  // namespace

TitleMode::TitleMode(ovsettings::RegStore& store)
    : store_(store),
      bits_(store.readDword(ovsettings::RegStore::sectionPath(kSection), kValue, kDefaultTitleMode)) {}

void TitleMode::set(quint32 bit, bool on) {
  bits_ = withTitleBit(bits_, bit, on);
  save();
}

bool TitleMode::save() {
  // Returns the store's write result, which set does not check.
  return store_.writeDword(ovsettings::RegStore::sectionPath(kSection), kValue, bits_);
}

}  // namespace ovshell
