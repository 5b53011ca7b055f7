// Which lines the file information list shows: a 4-byte record of bits.
#pragma once

#include <QtGlobal>
#include <type_traits>

#include "settings/vorn_reg_section.h"

namespace ovsettings {

class RegStore;

#pragma pack(push, 1)
struct FileInfoMask {
  static constexpr quint32 kDefault = 4089;

  quint32 bits = kDefault;
};
#pragma pack(pop)
static_assert(sizeof(FileInfoMask) == 4);
static_assert(std::is_trivially_copyable_v<FileInfoMask>);

inline constexpr VORN_REG_SECTION kFileInfoMaskLocation = productValue("Default", "File_Info_Ex");

// The stored mask; the default unless a binary value of exactly 4 bytes is stored.
FileInfoMask loadFileInfoMask(const RegStore& store);
bool saveFileInfoMask(RegStore& store, FileInfoMask mask);

}  // namespace ovsettings
