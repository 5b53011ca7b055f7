/*
 * Reads and writes the options word as one DWORD value of the AppMode section, with kDefault
 * passed to the read as the fallback.
 */
#include "settings/app_mode.h"

#include "settings/reg_store.h"

namespace ovsettings {

AppMode AppMode::load(const RegStore& store) {
  return AppMode(store.readDword(RegStore::sectionPath(kSection), kValueName, kDefault));
}

bool AppMode::save(RegStore& store) const {
  return store.writeDword(RegStore::sectionPath(kSection), kValueName, bits_);
}

}  // namespace ovsettings
