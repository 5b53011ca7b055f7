/*
 * Loads and saves the file information mask as one 4-byte binary record at its fixed location.
 */
#include "settings/file_info_mask.h"

#include "settings/reg_store.h"

namespace ovsettings {

FileInfoMask loadFileInfoMask(const RegStore& store) {
  FileInfoMask mask;
  // A failed read gives a freshly built default mask.
  return store.readRecord(kFileInfoMaskLocation, mask) ? mask : FileInfoMask{};
}

bool saveFileInfoMask(RegStore& store, FileInfoMask mask) {
  return store.writeRecord(kFileInfoMaskLocation, mask);
}

}  // namespace ovsettings
