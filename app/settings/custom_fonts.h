// The program's named fonts, one 64-byte record each in the section "Custom_Fonts": a logical
// font description followed by its colour.
#pragma once

#include <QString>
#include <optional>
#include <type_traits>

#include "settings/log_font.h"

namespace ovsettings {

class RegStore;

#pragma pack(push, 1)
struct CustomFontRecord {
  LogFont font;
  quint32 colour = 0;  // 0x00BBGGRR
};
#pragma pack(pop)
static_assert(sizeof(CustomFontRecord) == 64);
static_assert(std::is_trivially_copyable_v<CustomFontRecord>);

inline constexpr char kCustomFontsSection[] = "Custom_Fonts";

inline constexpr char kFontFileList[] = "FileList";  // the file list and the folder tree
inline constexpr char kFontMultiViewCaption[] = "MP_Image";
inline constexpr char kFontThumbnailPage[] = "TN_Page";
inline constexpr char kFontMainTitle[] = "MS_Title_Font";
inline constexpr char kFontFullScreenTitle[] = "FS_Title_Font";
inline constexpr char kFontTmTitle[] = "TM_Title_Font";
inline constexpr char kFontImageText[] = "ImageText";  // the text tool

// The font stored under `name`, only when it is a binary value of exactly 64 bytes. A face
// name stored without its NUL is cut to 31 bytes, so it can be handed on as a C string.
std::optional<CustomFontRecord> readFont(const RegStore& store, const QString& name);
bool writeFont(RegStore& store, const QString& name, const LogFont& font, quint32 colour);
// Stores the font when none can be read under `name`; true when one is stored afterwards.
bool createFontIfMissing(RegStore& store, const QString& name, const LogFont& font, quint32 colour);

}  // namespace ovsettings
