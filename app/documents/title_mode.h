// The title mode word, shared by a title line and its view's background colour: the main
// window's (`Default` "MS_Title_Mode") or the full screen's ("FS_Info"). Every change is
// written at once.
#pragma once

#include <QtGlobal>

#include "documents/title_text.h"

namespace ovsettings {
class RegStore;
}

namespace ovdocs {

// The stored values of one title line and its view.
struct TitleNames {
  const char* modeValue;    // `Default`
  quint32 defaultMode;
  const char* heightValue;  // `ScreenSetUp`: the caption's height
  int defaultHeight;
  const char* fontName;     // `Custom_Fonts`
  const char* colourValue;  // `ScreenSetUp`: the view's custom colour
};
inline constexpr TitleNames kMainTitleNames{"MS_Title_Mode", kDefaultTitleMode, "MainTitleHeight",
                                            40, "MS_Title_Font", "MS_BackColor"};
inline constexpr TitleNames kFullScreenTitleNames{"FS_Info", 49, "FS_Split_Pos", 20,
                                                  "FS_Title_Font", "FS_BackColor"};

class TitleMode {
 public:
  // Reads the stored word (the names' default when missing).
  explicit TitleMode(ovsettings::RegStore& store, const TitleNames& names = kMainTitleNames);
  const TitleNames& names() const { return names_; }

  quint32 bits() const { return bits_; }
  bool has(quint32 bit) const { return (bits_ & bit) == bit; }
  // Upper and lower case exclude each other (withTitleBit).
  void set(quint32 bit, bool on);
  void toggle(quint32 bit) { set(bit, !has(bit)); }
  // Writes the word; also done by every change.
  bool save();

 private:
  ovsettings::RegStore& store_;
  TitleNames names_;
  quint32 bits_;
};

}  // namespace ovdocs
